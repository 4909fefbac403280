#include "window/process_setup.h"

namespace window {

// WebAssembly's floating point always rounds to nearest and never traps, and
// a fault ends the module: there is nothing to set up.
void set_up_process() {}

}  // namespace window
