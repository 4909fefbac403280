/*
 * Serves the program's console on Windows. Output goes to the console as wide characters, with
 * each BEL byte sounded as the program's tone, or as raw bytes to a redirected file.
 * console_key_check installs the control handler on its first call. It then turns a stored close
 * request into a queue code, drains the console input records into the shared key queue, and takes
 * one press. The control handler queues close requests by writing a record into the console input,
 * and sets an atomic flag when that fails.
 */
#include "window/console.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "display/display_link.h"
#include "display/key_queue.h"
#include "window/win32/console_control.h"
#include "window/win32/console_keys.h"
#include "window/win32/console_text.h"

namespace window {

namespace {

constexpr DWORD BELL_HZ = 1000;
constexpr DWORD BELL_MS = 250;
// Input records read per call; a larger backlog is read in several passes of the loop.
constexpr DWORD INPUT_BATCH = 64;

// The handles are fetched at each use, so that they follow SetStdHandle.
HANDLE console_of(DWORD standard_handle) {
  const HANDLE handle = GetStdHandle(standard_handle);
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console, so a handle redirected to a file or pipe gives
  // nullptr.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return nullptr;
  return GetConsoleMode(handle, &mode) ? handle : nullptr;
}

void write_file(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    // WriteFile may write fewer bytes than asked, hence the loop; failure or zero written stops it
    // rather than spinning.
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written == 0) {
      return;
    }
    bytes.remove_prefix(written);
  }
}

void write_console(HANDLE console, std::wstring_view characters) {
  while (!characters.empty()) {
    DWORD written = 0;
    if (!WriteConsoleW(console, characters.data(), static_cast<DWORD>(characters.size()), &written,
                       nullptr) ||
        written == 0) {
      return;
    }
    characters.remove_prefix(written);
  }
}

// One queue shared by every console_key_check call, created on first use.
display::KeyQueue& console_queue() {
  static display::KeyQueue queue;
  return queue;
}

// A close request that found no console input to go into.
std::atomic<bool> close_requested{false};

}  // namespace

// Windows calls the handler on a thread of its own, so the handler writes into the console input
// instead of the queue. A TRUE result tells Windows the event was handled.
BOOL WINAPI on_console_control_event(DWORD control_event) {
  const ControlEventAnswer answer = answer_control_event(control_event);
  if (answer.queue_close_request) {
    const HANDLE input = console_of(STD_INPUT_HANDLE);
    const INPUT_RECORD request = close_request_input();
    DWORD written = 0;
    if (input == nullptr || !WriteConsoleInputW(input, &request, 1, &written) || written != 1) {
      close_requested = true;
    }
  }
  return answer.handled ? TRUE : FALSE;
}

namespace {

void remove_control_handler() {
  SetConsoleCtrlHandler(on_console_control_event, FALSE);
}

void install_control_handler() {
  // Removal is arranged only once installation succeeded, and only when the platform offers an
  // at-end hook.
  if (!SetConsoleCtrlHandler(on_console_control_event, TRUE)) return;
  if (const auto& at_end = display::display_platform().at_program_end) {
    at_end(remove_control_handler);
  }
}

void take_in_console_input(HANDLE input) {
  INPUT_RECORD events[INPUT_BATCH];
  DWORD waiting = 0;
  while (GetNumberOfConsoleInputEvents(input, &waiting) && waiting > 0) {
    DWORD got = 0;
    // Reads at most min(waiting, INPUT_BATCH) records; failure or none read ends the draining.
    if (!ReadConsoleInputW(input, events, std::min(waiting, INPUT_BATCH), &got) || got == 0) {
      return;
    }
    for (DWORD i = 0; i < got; ++i) {
      for (const std::uint32_t code : key_codes_of_input(events[i])) console_queue().add(code);
    }
  }
}

bool console_in_front() {
  const HWND console = GetConsoleWindow();
  return console != nullptr && GetForegroundWindow() == console;
}

}  // namespace

void console_clear() {
  const HANDLE output = console_of(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO screen{};
  if (output == nullptr || !GetConsoleScreenBufferInfo(output, &screen)) return;
  const ConsoleClearArea area = console_clear_area(screen);
  DWORD done = 0;
  FillConsoleOutputCharacterW(output, L' ', area.cell_count, area.first_cell, &done);
  FillConsoleOutputAttribute(output, screen.wAttributes, area.cell_count, area.first_cell, &done);
  SetConsoleCursorPosition(output, area.cursor);
}

void console_write(std::string_view bytes) {
  std::fflush(stdout);  // whatever the C library holds goes first
  const HANDLE output = console_of(STD_OUTPUT_HANDLE);
  if (output == nullptr) {
    const HANDLE file = GetStdHandle(STD_OUTPUT_HANDLE);
    if (file != nullptr && file != INVALID_HANDLE_VALUE) write_file(file, bytes);
    return;
  }
  // The console has a bell of its own; the program's is the 1000 Hz tone.
  const std::wstring characters = console_characters(bytes);
  std::wstring_view rest = characters;
  // "ab\acd" writes "ab", sounds the tone, and then writes "cd".
  for (std::size_t bell; (bell = rest.find(L'\a')) != std::wstring_view::npos;) {
    write_console(output, rest.substr(0, bell));
    console_bell();
    rest.remove_prefix(bell + 1);
  }
  write_console(output, rest);
}

// Beep waits for its tone where there is a speaker; where there is none it
// may return at once, so the rest of the 250 ms is waited here.
void console_bell() {
  // The end is fixed before Beep, so the whole bell lasts 250 ms whether or not Beep waited.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(BELL_MS);
  Beep(BELL_HZ, BELL_MS);
  for (auto now = std::chrono::steady_clock::now(); now < end;
       now = std::chrono::steady_clock::now()) {
    std::this_thread::sleep_for(end - now);
  }
}

bool console_key_check() {
  // A static local initialises once, even across threads, so the handler is installed on the first
  // key check only.
  static const bool handler_installed = [] {
    install_control_handler();
    return true;
  }();
  (void)handler_installed;
  // exchange clears the flag as it reads it, so one stored request queues one close code.
  if (close_requested.exchange(false)) console_queue().add(display::KEY_CODE_CLOSE_REQUEST);
  if (const HANDLE input = console_of(STD_INPUT_HANDLE)) take_in_console_input(input);
  return console_queue().take_pressed();
}

int console_key_down(int scancode) {
  return console_held_key(scancode, console_in_front(), [](int virtual_key) {
    // The high bit of GetAsyncKeyState is set while the key is down now.
    return (GetAsyncKeyState(virtual_key) & 0x8000) != 0;
  });
}

void enable_console_interrupts() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == nullptr || input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &mode)) return;
  // The mode is changed only when the flag is off; with it on, Ctrl+C reaches the control handler
  // instead of arriving as input.
  if (!(mode & ENABLE_PROCESSED_INPUT)) SetConsoleMode(input, mode | ENABLE_PROCESSED_INPUT);
}

// The processed-input flag stays on for the console's next program, as a
// Windows console has it by default; nothing else was changed.
void restore_console_mode() {}

}  // namespace window
