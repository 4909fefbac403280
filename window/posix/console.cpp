/*
 * Gives the console forms of output used while no screen is open: clearing, writing, the bell and
 * key state. Control sequences and the bell go only to a terminal. Written bytes are converted
 * from code page 437 to UTF-8 for a terminal and pass through unchanged to a file or pipe.
 */
#include "window/console.h"

#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "window/code_page_437.h"
#include "window/posix/terminal_mode.h"

namespace window {

namespace {

constexpr int BELL_MS = 250;

bool output_is_terminal() {
  return isatty(STDOUT_FILENO) == 1;
}

void write_stdout(std::string_view bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  // Flushed at once so the text is out before any following pause, such as the bell's.
  std::fflush(stdout);
}

}  // namespace

void console_clear() {
  // Clears the whole screen, then homes the cursor.
  if (output_is_terminal()) write_stdout("\x1b[2J\x1b[H");
}

void console_write(std::string_view bytes) {
  write_stdout(output_is_terminal() ? code_page_437_to_utf8(bytes) : std::string(bytes));
}

void console_bell() {
  if (output_is_terminal()) write_stdout("\a");
  // The pause happens even without a terminal, so a bell takes the same time either way.
  std::this_thread::sleep_for(std::chrono::milliseconds(BELL_MS));
}

int console_key_down(int) {
  return 0;  // a terminal reports no held keys
}

// Same steps as enable_terminal_interrupts: only ISIG is set, and only in the foreground.
void enable_console_interrupts() {
  const JobControlSignalsHeld held;
  termios mode{};
  if (tcgetattr(STDIN_FILENO, &mode) != 0 || (mode.c_lflag & ISIG)) return;
  if (!terminal_in_foreground()) return;  // a background job leaves the terminal alone
  mode.c_lflag |= ISIG;
  tcsetattr(STDIN_FILENO, TCSANOW, &mode);
}

}  // namespace window
