/*
 * Checks how hardware faults become C signals on Windows. signal_of_fault names the signal for an
 * exception code. filter_fault, given a function shaped like std::signal, looks up that signal's
 * handler, then either runs it once and resets it, or hands the fault on to the system's crash
 * handling. The filter tests swap std::signal for set_handler over the map installed, so no real
 * handler changes and handled records each delivery; the fixture empties both before every test.
 * The death tests fault for real in a child process after set_up_process and check how that
 * process ends.
 */
#include "window/win32/fault_filter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "window/process_setup.h"

namespace {

// Cases whose signal is 0 are exception codes that map to no signal at all; the two SSE rows use
// raw codes as written.
TEST(FaultSignal, AccessViolationsGoToSigsegvArithmeticFaultsToSigfpe) {
  struct Case {
    const char* name;
    DWORD code;
    int signal;
  };
  const Case cases[] = {
      {"access violation", EXCEPTION_ACCESS_VIOLATION, SIGSEGV},
      {"integer division by zero", EXCEPTION_INT_DIVIDE_BY_ZERO, SIGFPE},
      {"x87 division by zero", EXCEPTION_FLT_DIVIDE_BY_ZERO, SIGFPE},
      {"x87 invalid operation", EXCEPTION_FLT_INVALID_OPERATION, SIGFPE},
      {"x87 overflow", EXCEPTION_FLT_OVERFLOW, SIGFPE},
      {"x87 underflow", EXCEPTION_FLT_UNDERFLOW, SIGFPE},
      {"x87 inexact result", EXCEPTION_FLT_INEXACT_RESULT, SIGFPE},
      {"x87 denormal operand", EXCEPTION_FLT_DENORMAL_OPERAND, SIGFPE},
      {"x87 stack check", EXCEPTION_FLT_STACK_CHECK, SIGFPE},
      {"SSE fault", 0xC00002B4, SIGFPE},
      {"SSE trap", 0xC00002B5, SIGFPE},
      {"integer overflow", EXCEPTION_INT_OVERFLOW, 0},
      {"illegal instruction", EXCEPTION_ILLEGAL_INSTRUCTION, 0},
      {"stack overflow", EXCEPTION_STACK_OVERFLOW, 0},
      {"breakpoint", EXCEPTION_BREAKPOINT, 0},
  };
  // The case name goes into the failure message, so a mismatch names its row.
  for (const Case& c : cases) EXPECT_EQ(window::signal_of_fault(c.code), c.signal) << c.name;
}

// A stand-in for std::signal over a table of the test's own, and a handler
// that records its calls.
std::map<int, window::SignalHandler> installed;
std::vector<int> handled;

// Returns the previous entry as std::signal does, treating a signal never set as SIG_DFL, and
// always overwrites the entry with handler. Through this interface, filter_fault can only read a
// handler by replacing it.
window::SignalHandler set_handler(int signal, window::SignalHandler handler) {
  const auto it = installed.find(signal);
  const window::SignalHandler before = it == installed.end() ? SIG_DFL : it->second;
  installed[signal] = handler;
  return before;
}

void record(int signal) {
  handled.push_back(signal);
}

class FaultFilter : public ::testing::Test {
 protected:
  // Both tables are globals, so each test must start from empty ones or it would see handlers and
  // deliveries left by the test before.
  void SetUp() override {
    installed.clear();
    handled.clear();
  }
};

TEST_F(FaultFilter, WithoutHandlersEveryFaultGoesToTheSystemsCrashHandling) {
  for (const DWORD code : {EXCEPTION_ACCESS_VIOLATION, EXCEPTION_INT_DIVIDE_BY_ZERO,
                           EXCEPTION_FLT_OVERFLOW, EXCEPTION_ILLEGAL_INSTRUCTION}) {
    // With nothing installed, each code, mapped or not, is left to the system.
    EXPECT_EQ(window::filter_fault(code, set_handler), EXCEPTION_CONTINUE_SEARCH) << code;
  }
  // No handler ran, and afterwards neither signal holds a handler.
  EXPECT_TRUE(handled.empty());
  EXPECT_EQ(installed[SIGSEGV], SIG_DFL);
  EXPECT_EQ(installed[SIGFPE], SIG_DFL);
}

TEST_F(FaultFilter, AnInstalledHandlerRunsOnceAndTheProgramGoesOn) {
  installed[SIGSEGV] = record;
  EXPECT_EQ(window::filter_fault(EXCEPTION_ACCESS_VIOLATION, set_handler),
            EXCEPTION_CONTINUE_EXECUTION);
  EXPECT_EQ(handled, std::vector<int>{SIGSEGV});
  EXPECT_EQ(installed[SIGSEGV], SIG_DFL);  // as C signal delivery leaves it
  // The first fault reset the handler, so a second identical fault finds none and goes to the
  // system, and handled still holds one entry.
  EXPECT_EQ(window::filter_fault(EXCEPTION_ACCESS_VIOLATION, set_handler),
            EXCEPTION_CONTINUE_SEARCH);
  EXPECT_EQ(handled.size(), 1u);
}

TEST_F(FaultFilter, EachFaultFindsOnlyItsOwnSignalsHandler) {
  // Only SIGFPE has a handler, so an access violation must neither call it nor leave it replaced.
  installed[SIGFPE] = record;
  EXPECT_EQ(window::filter_fault(EXCEPTION_ACCESS_VIOLATION, set_handler),
            EXCEPTION_CONTINUE_SEARCH);
  EXPECT_TRUE(handled.empty());
  EXPECT_EQ(installed[SIGFPE], record);
  EXPECT_EQ(window::filter_fault(EXCEPTION_INT_DIVIDE_BY_ZERO, set_handler),
            EXCEPTION_CONTINUE_EXECUTION);
  EXPECT_EQ(handled, std::vector<int>{SIGFPE});
}

TEST_F(FaultFilter, OtherFaultsLeaveTheHandlersAlone) {
  installed[SIGSEGV] = record;
  installed[SIGFPE] = record;
  installed[SIGILL] = record;
  // An illegal instruction maps to no signal, so even with a SIGILL handler installed the filter
  // passes it on and leaves the table unchanged.
  EXPECT_EQ(window::filter_fault(EXCEPTION_ILLEGAL_INSTRUCTION, set_handler),
            EXCEPTION_CONTINUE_SEARCH);
  EXPECT_TRUE(handled.empty());
  EXPECT_EQ(installed[SIGILL], record);
}

TEST_F(FaultFilter, AnIgnoredSignalIsNoHandlerAndStaysIgnored) {
  // SIG_IGN counts as no handler: the fault goes to the system, and the ignore setting is put back
  // rather than reset to the default.
  installed[SIGSEGV] = SIG_IGN;
  EXPECT_EQ(window::filter_fault(EXCEPTION_ACCESS_VIOLATION, set_handler),
            EXCEPTION_CONTINUE_SEARCH);
  EXPECT_EQ(installed[SIGSEGV], SIG_IGN);
}

// Real faults in a child process set up as the program is.

void announce_exit_action() {
  std::fputs("exit action ran\n", stderr);
}

// Exits at once with a status that tells the two signals apart, so the parent sees which handler
// ran; std::_Exit runs no exit actions.
[[noreturn]] void exit_from_handler(int signal) {
  std::_Exit(signal == SIGSEGV ? 11 : 8);
}

// Volatile in both the pointer and the pointee, so the store through null cannot be dropped or
// moved and really faults.
volatile int* volatile no_place = nullptr;
// Volatile so the division cannot be folded away and must happen at run time.
volatile int zero = 0;
volatile int seven = 7;  // GCC turns 1 / x into a comparison: no division to fault

TEST(FaultFilterDeathTest, AnAccessViolationEndsTheProcessWithoutExitActions) {
  // The child registers an exit action that writes to stderr, then faults. The predicate requires
  // the exit status to equal the exception code, and "^$" requires stderr to be empty, so neither
  // std::exit nor the exit action was reached.
  EXPECT_EXIT(
      {
        window::set_up_process();
        std::atexit(announce_exit_action);
        *no_place = 1;
        std::exit(0);
      },
      [](int code) { return static_cast<DWORD>(code) == EXCEPTION_ACCESS_VIOLATION; }, "^$");
}

TEST(FaultFilterDeathTest, AnIntegerDivisionByZeroEndsTheProcessWithoutExitActions) {
  // The same check for an integer division by zero, whose exception code becomes the exit status.
  EXPECT_EXIT(
      {
        window::set_up_process();
        std::atexit(announce_exit_action);
        zero = seven / zero;
        std::exit(0);
      },
      [](int code) { return static_cast<DWORD>(code) == EXCEPTION_INT_DIVIDE_BY_ZERO; }, "^$");
}

TEST(FaultFilterDeathTest, AFaultReachesAnInstalledSignalHandler) {
  // With a handler installed after set_up_process, the fault reaches it, and the child exits with
  // the handler's status instead of the exception code.
  EXPECT_EXIT(
      {
        window::set_up_process();
        std::signal(SIGSEGV, exit_from_handler);
        *no_place = 1;
        std::exit(0);
      },
      ::testing::ExitedWithCode(11), "");
  EXPECT_EXIT(
      {
        window::set_up_process();
        std::signal(SIGFPE, exit_from_handler);
        zero = seven / zero;
        std::exit(0);
      },
      ::testing::ExitedWithCode(8), "");
}

}  // namespace
