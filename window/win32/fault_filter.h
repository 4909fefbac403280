// The process's top-level fault filter: a fault the program does not catch is
// handed to the C signal handler of its kind, and the program goes on only
// when such a handler is installed.
#pragma once

#include <windows.h>

namespace window {

// The signal a fault is handed to: SIGSEGV for an access violation, SIGFPE
// for a floating-point fault or an integer division by zero, 0 for others.
int signal_of_fault(DWORD exception_code);

using SignalHandler = void (*)(int);

// What the filter answers for a fault, running the signal's handler first
// when one is installed. set_handler is std::signal or a stand-in: the
// handler is taken out and the default action left in its place, as C signal
// delivery does, and what is no handler is put back.
LONG filter_fault(DWORD exception_code, SignalHandler (*set_handler)(int, SignalHandler));

// The filter SetUnhandledExceptionFilter is given.
LONG WINAPI top_level_fault_filter(EXCEPTION_POINTERS* fault);

}  // namespace window
