// Exit actions and the program's end.
#include "game/program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/screen.h"
#include "tests/support/fake_link.h"

namespace {

// Actions run last-registered first. The second run adds nothing, so a run empties the list.
TEST(Program, ExitActionsRunInReverseOrderOnce) {
  std::string ran;
  game::at_program_end([&] { ran += "first "; });
  game::at_program_end([&] { ran += "second "; });
  game::run_exit_actions();
  EXPECT_EQ(ran, "second first ");
  game::run_exit_actions();
  EXPECT_EQ(ran, "second first ");
}

// Death tests run the test in a child process, which a browser build has not.
#if GTEST_HAS_DEATH_TEST
TEST(ProgramDeathTest, EndProgramRunsActionsFlushesAndExitsWithTheCode) {
  // The block runs in a child process. It passes only if the child exits with 3 and its stderr
  // matches "closed".
  EXPECT_EXIT(
      {
        game::at_program_end([] { std::fputs("closed\n", stderr); });
        std::printf("unflushed");  // must still reach the output
        game::end_program(3);
      },
      ::testing::ExitedWithCode(3), "closed");
}

// Two open_screen calls must register the screen's close only once, and that close must run with
// the other exit actions.
TEST(ProgramDeathTest, ScreenCloseIsRegisteredOnceAndClosesTheScreen) {
  EXPECT_EXIT(
      {
        static int registered = 0;
        static testing_support::LinkCounts counts;
        display::DisplayPlatform platform;
        platform.start_display = [](const display::DisplayRequest&, display::ScreenRecord&) {
          // counts and registered are static so that these capture-less lambdas can reach them.
          return std::make_unique<testing_support::FakeLink>(counts);
        };
        platform.at_program_end = [](std::function<void()> action) {
          // Each registration is counted, then passed to the game's own list, so run_exit_actions
          // also runs the screen close.
          ++registered;
          game::at_program_end(std::move(action));
        };
        display::set_display_platform(std::move(platform));
        display::open_screen(19, 8, 2, 0, 0);
        display::open_screen(19, 8, 2, 0, 0);
        game::at_program_end([] {
          // Runs first: the screen is still open.
          std::fprintf(stderr, "open=%d registered=%d\n", display::open_screen_record() != nullptr,
                       registered);
        });
        game::at_program_end([] {});
        game::run_exit_actions();
        std::fprintf(stderr, "after=%d\n", display::open_screen_record() != nullptr);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "open=1 registered=1\nafter=0");
}
#endif

}  // namespace
