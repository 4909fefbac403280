#include "window/win32/fault_filter.h"

#include <csignal>

namespace window {

namespace {

// SSE faults arrive as these two; the x87 ones have codes of their own.
constexpr DWORD FLOAT_MULTIPLE_FAULTS = 0xC00002B4;
constexpr DWORD FLOAT_MULTIPLE_TRAPS = 0xC00002B5;

}  // namespace

int signal_of_fault(DWORD exception_code) {
  switch (exception_code) {
    case EXCEPTION_ACCESS_VIOLATION:
      return SIGSEGV;
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
    case FLOAT_MULTIPLE_FAULTS:
    case FLOAT_MULTIPLE_TRAPS:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      return SIGFPE;
    default:
      return 0;
  }
}

LONG filter_fault(DWORD exception_code, SignalHandler (*set_handler)(int, SignalHandler)) {
  const int signal = signal_of_fault(exception_code);
  if (signal == 0) return EXCEPTION_CONTINUE_SEARCH;
  const SignalHandler handler = set_handler(signal, SIG_DFL);
  // Ignoring a fault would only meet it again at the same instruction.
  if (handler == SIG_DFL || handler == SIG_IGN || handler == SIG_ERR) {
    if (handler != SIG_ERR) set_handler(signal, handler);
    return EXCEPTION_CONTINUE_SEARCH;  // the system's crash handling ends the process
  }
  handler(signal);
  return EXCEPTION_CONTINUE_EXECUTION;
}

LONG WINAPI top_level_fault_filter(EXCEPTION_POINTERS* fault) {
  return filter_fault(fault->ExceptionRecord->ExceptionCode, std::signal);
}

}  // namespace window
