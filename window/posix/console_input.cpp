/*
 * Gives the console form of a key check. The first console_key_check records whether standard
 * input is a terminal and routes SIGHUP and SIGTERM to a flag. It also installs the terminal
 * signal handlers and registers put_console_back as an exit action. Each check turns a pending
 * close signal into a close-request code and reads whatever the terminal has waiting in
 * key-reading mode. It decodes those bytes with one shared decoder, so a sequence split between
 * checks stays whole, and then takes one press from the queue.
 */
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "display/display_link.h"
#include "display/key_queue.h"
#include "window/console.h"
#include "window/posix/terminal_keys.h"
#include "window/posix/terminal_mode.h"

namespace window {

namespace {

display::KeyQueue& console_queue() {
  // Function-local statics, built on first use and shared by every check.
  static display::KeyQueue queue;
  return queue;
}

TerminalKeyDecoder& decoder() {
  static TerminalKeyDecoder keys;
  return keys;
}

// The only state the signal handler touches, hence volatile sig_atomic_t.
volatile std::sig_atomic_t close_requested = 0;

void on_close_signal(int) {
  close_requested = 1;
}

struct SavedConsole {
  bool terminal = false;
  struct sigaction hangup {};
  struct sigaction terminate {};
};

SavedConsole& saved() {
  static SavedConsole console;
  return console;
}

void register_exit_action(void (*action)()) {
  // When no at_program_end was installed, nothing is registered.
  if (const auto& at_end = display::display_platform().at_program_end) at_end(action);
}

void put_console_back() {
  {
    const JobControlSignalsHeld held;
    restore_terminal_mode();
    remove_terminal_signal_handlers();
  }
  // The earlier SIGHUP and SIGTERM actions return after the terminal handlers are gone.
  sigaction(SIGHUP, &saved().hangup, nullptr);
  sigaction(SIGTERM, &saved().terminate, nullptr);
}

void prepare_console() {
  SavedConsole& console = saved();
  console.terminal = isatty(STDIN_FILENO) == 1;
  struct sigaction handler {};
  handler.sa_handler = on_close_signal;
  sigemptyset(&handler.sa_mask);
  sigaction(SIGHUP, &handler, &console.hangup);
  sigaction(SIGTERM, &handler, &console.terminate);
  // The terminal signal handlers are installed only when standard input is a terminal.
  if (console.terminal) install_terminal_signal_handlers();
  register_exit_action(put_console_back);
}

std::string read_waiting_input() {
  std::string bytes;
  char buffer[256];
  for (;;) {
    pollfd waiting{STDIN_FILENO, POLLIN, 0};
    // A zero timeout never blocks; reading until poll reports nothing drains all the input already
    // waiting.
    if (poll(&waiting, 1, 0) <= 0 || !(waiting.revents & POLLIN)) break;
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    // 0 at end of file or -1 on error ends the read.
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  return bytes;
}

void take_in_terminal_input() {
  std::string bytes;
  {
    const JobControlSignalsHeld held;
    // In the background nothing is read, but decode still runs with empty bytes and flushes any
    // kept bytes, so a lone Escape gives 27.
    if (hold_key_reading_mode()) bytes = read_waiting_input();
  }
  for (const std::uint32_t code : decoder().decode(bytes)) console_queue().add(code);
}

}  // namespace

bool console_key_check() {
  static bool prepared = false;
  if (!prepared) {
    prepared = true;
    prepare_console();
  }
  // Cleared before the code is added; several signals between two checks give one close request.
  if (close_requested) {
    close_requested = 0;
    console_queue().add(display::KEY_CODE_CLOSE_REQUEST);
  }
  // Standard input that is no terminal is never read.
  if (saved().terminal) take_in_terminal_input();
  return console_queue().take_pressed();
}

void restore_console_mode() {
  restore_terminal_mode();
}

}  // namespace window
