/*
 * Checks that set_up_process puts floating point into round-to-nearest with every exception
 * masked, and that it installs top_level_fault_filter as the process's top-level exception filter.
 * The fixture reads the control word before each test. Afterwards it writes back only the rounding
 * and exception-mask bits and removes any top-level filter, so each test leaves those settings as
 * it found them.
 */
#include "window/process_setup.h"

#include <float.h>
#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

#include "window/win32/fault_filter.h"

namespace {

// Puts back the floating-point control word and the top-level filter found.
class ProcessSetup : public ::testing::Test {
 protected:
  // A mask of 0 changes nothing and only reads the current control word.
  void SetUp() override { _controlfp_s(&saved_control_, 0, 0); }
  void TearDown() override {
    unsigned int ignored = 0;
    _controlfp_s(&ignored, saved_control_, _MCW_RC | _MCW_EM);
    SetUnhandledExceptionFilter(nullptr);
  }

  static unsigned int control_word() {
    unsigned int control = 0;
    _controlfp_s(&control, 0, 0);
    return control;
  }

 private:
  unsigned int saved_control_ = 0;
};

TEST_F(ProcessSetup, RoundsToNearestWithEveryExceptionMasked) {
  unsigned int ignored = 0;
  ASSERT_EQ(_controlfp_s(&ignored, _RC_DOWN, _MCW_RC), 0);
  // Rounding down and zero division unmasked first, so set_up_process has to change both settings.
  ASSERT_EQ(_controlfp_s(&ignored, _MCW_EM & ~_EM_ZERODIVIDE, _MCW_EM), 0);
  window::set_up_process();
  EXPECT_EQ(control_word() & _MCW_RC, static_cast<unsigned>(_RC_NEAR));
  EXPECT_EQ(control_word() & _MCW_EM, static_cast<unsigned>(_MCW_EM));
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  volatile float one = 1.0f;
  volatile float three = 3.0f;
  volatile float zero = 0.0f;
  EXPECT_EQ(one / three, 0.333333343f);  // rounded down it would be 0.333333313f
  EXPECT_EQ(one / zero, std::numeric_limits<float>::infinity());  // masked: no trap
}

TEST_F(ProcessSetup, InstallsTheTopLevelFaultFilter) {
  SetUnhandledExceptionFilter(nullptr);
  window::set_up_process();
  // SetUnhandledExceptionFilter returns the filter it replaces, so one call both reads the
  // installed filter and removes it.
  EXPECT_EQ(SetUnhandledExceptionFilter(nullptr), &window::top_level_fault_filter);
}

}  // namespace
