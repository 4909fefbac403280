#include "window/process_setup.h"

#include <cfenv>

namespace window {

// Rounding to nearest; exceptions stay masked. The arithmetic is SSE on
// x86-64, so there is no precision setting to make. Faults keep their default
// signal actions.
void set_up_process() {
  std::fesetround(FE_TONEAREST);
}

}  // namespace window
