// What the program does when the window system loses its display: the X
// server ended, the window killed by the window manager, the user logged out.
#pragma once

#include <string_view>

namespace window {

// Ends the process at once with LOST_DISPLAY_EXIT_CODE after one line on
// standard error naming the display, the terminal put back as it was found.
// Called on the window thread from inside the window system's own error path,
// which cannot go on: no exit action, no destructor and no join runs, since
// they would run on that thread and wait for it.
[[noreturn]] void end_for_lost_display(std::string_view display_name);

// The game lost the window it was shown in.
constexpr int LOST_DISPLAY_EXIT_CODE = 1;

}  // namespace window
