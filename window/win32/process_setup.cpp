#include "window/process_setup.h"

#include <float.h>
#include <windows.h>

#include "window/win32/fault_filter.h"

namespace window {

// Rounding to nearest with every floating-point exception masked, and 64-bit
// precision where the runtime can set it: the x87 precision control does not
// exist for SSE arithmetic, and 64-bit runtimes refuse it, so the rest is set
// without it then.
void set_up_process() {
  SetUnhandledExceptionFilter(top_level_fault_filter);
  unsigned int control = 0;
  if (_controlfp_s(&control, _RC_NEAR | _PC_64 | _MCW_EM, _MCW_RC | _MCW_PC | _MCW_EM) != 0) {
    _controlfp_s(&control, _RC_NEAR | _MCW_EM, _MCW_RC | _MCW_EM);
  }
}

}  // namespace window
