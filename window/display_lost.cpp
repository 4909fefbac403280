/*
 * Puts the console mode back, reports the lost display on standard error, then ends the process at
 * once.
 */
#include "window/display_lost.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "window/console.h"
#include "window/placement.h"

namespace window {

void end_for_lost_display(std::string_view display_name) {
  const std::string line =
      program_title() + ": lost the display " + std::string(display_name) + "\n";
  restore_console_mode();
  std::fputs(line.c_str(), stderr);
  // _Exit does not flush stdio buffers, so the line is flushed first.
  std::fflush(stderr);
  std::_Exit(LOST_DISPLAY_EXIT_CODE);
}

}  // namespace window
