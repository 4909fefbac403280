// Run by console_run.sh in a real Wine console (a tmux pane): clears the
// console, writes code page 437 text, then reports on its own lines what the
// console's key input gave. The script types a key and reads the pane.
#include <windows.h>

#include <cstdio>
#include <string>

#include "window/console.h"
#include "window/win32/console_control.h"
#include "window/win32/console_keys.h"

namespace {

void say(const std::string& line) {
  window::console_write(line);
  window::console_write("\r\n");
}

// The close request put into the console input comes back out as 27647.
bool close_request_comes_back() {
  if (!window::on_console_control_event(CTRL_CLOSE_EVENT)) return false;
  INPUT_RECORD input{};
  DWORD got = 0;
  if (!ReadConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), &input, 1, &got) || got != 1) return false;
  return window::key_codes_of_input(input) == std::vector<std::uint32_t>{27647};
}

}  // namespace

int main() {
  DWORD mode = 0;
  if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) ||
      !GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) {
    std::puts("not a console");
    return 2;
  }
  for (int i = 0; i < 40; ++i) say("old line " + std::to_string(i));
  window::console_clear();
  say("TOP \x82\x01\xdb\x1b[7m|\tT|");
  say(std::string("close request: ") + (close_request_comes_back() ? "27647" : "lost"));
  window::console_key_check();  // installs the control handler
  window::on_console_control_event(CTRL_CLOSE_EVENT);
  say(std::string("key check after close: ") + (window::console_key_check() ? "pressed" : "none"));
  say(std::string("key check again: ") + (window::console_key_check() ? "pressed" : "none"));
  say("type a key");
  bool typed = false;
  for (int i = 0; i < 100 && !typed; ++i) {
    typed = window::console_key_check();
    Sleep(50);
  }
  say(std::string("typed key: ") + (typed ? "pressed" : "none"));
  say("done");
  Sleep(60000);  // the script reads the pane and ends the session
  return 0;
}
