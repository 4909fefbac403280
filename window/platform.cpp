/*
 * Hooks the window side into the display facility and turns terminal interrupts back on.
 * install_display_platform hands display::set_display_platform the back-end starter and the
 * console functions. start_display picks a back end from window_backends() by the QZGFX
 * environment variable.
 */
#include "window/platform.h"

#include <termios.h>
#include <unistd.h>

#include <cstdlib>

#include "display/display_link.h"
#include "window/backend_choice.h"
#include "window/backends.h"
#include "window/console.h"
#include "window/terminal_mode.h"

namespace window {

namespace {

std::unique_ptr<display::DisplayLink> start_display(const display::DisplayRequest& request,
                                                    display::ScreenRecord& screen) {
  // std::getenv gives a null pointer when QZGFX is not set, and choose_backend receives it as is.
  return choose_backend(window_backends(), std::getenv("QZGFX"), request, screen);
}

}  // namespace

void install_display_platform(std::function<void(std::function<void()>)> at_program_end) {
  display::set_display_platform({
      .start_display = start_display,
      .at_program_end = std::move(at_program_end),
      .console_clear = console_clear,
      .console_write = console_write,
      .bell = console_bell,
  });
}

void enable_terminal_interrupts() {
  // Held while reading and writing the mode so a stop or interrupt cannot land between the two.
  const JobControlSignalsHeld held;
  termios mode{};
  // Nothing to do when standard input is no terminal (tcgetattr fails) or ISIG is already set.
  if (tcgetattr(STDIN_FILENO, &mode) != 0 || (mode.c_lflag & ISIG)) return;
  if (!terminal_in_foreground()) return;  // a background job leaves the terminal alone
  // Only ISIG changes; every other flag is written back as read.
  mode.c_lflag |= ISIG;
  tcsetattr(STDIN_FILENO, TCSANOW, &mode);
}

}  // namespace window
