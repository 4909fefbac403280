// What the platform sets up for the whole process before the game's first
// step: the floating-point environment, and where it has one, the top-level
// fault filter.
#pragma once

namespace window {

void set_up_process();

}  // namespace window
