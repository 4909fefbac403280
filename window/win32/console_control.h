// The console control handler that the first console key check installs.
#pragma once

#include <windows.h>

namespace window {

// A console close, log-off or shutdown puts the close request (Alt+F4) into
// the console input, or straight into the console key queue when standard
// input is no console, and counts as handled; Ctrl+C and Ctrl+Break are left
// to the system, which ends the process.
BOOL WINAPI on_console_control_event(DWORD control_event);

}  // namespace window
