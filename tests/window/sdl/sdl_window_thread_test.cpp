// Real window threads, run headless on SDL's dummy video driver: starting,
// the display lock, presenting the redraw marks, sampling, refusing and
// stopping; and the cycle itself, on a recording back-end that feeds events
// in from the window thread. The test thread never calls SDL; it only starts
// and ends window threads and reads what they share under the display lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "display/display_link.h"
#include "display/screen.h"
#include "tests/window/window_test_support.h"
#include "window/backend.h"
#include "window/sdl/directx_backend.h"
#include "window/sdl/gdi_backend.h"
#include "window/window_thread.h"

namespace {

using namespace std::chrono_literals;
using namespace window_testing;

// Sets or unsets environment variables for one test, and puts them back.
class EnvironmentScope {
 public:
  void set(const char* name, const char* value) {
    remember(name);
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvironmentScope() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->value) {
        setenv(it->name.c_str(), it->value->c_str(), 1);
      } else {
        unsetenv(it->name.c_str());
      }
    }
  }

 private:
  struct Saved {
    std::string name;
    std::optional<std::string> value;
  };
  void remember(const char* name) {
    const char* value = std::getenv(name);
    saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
  }
  std::vector<Saved> saved_;
};

using Starter = std::unique_ptr<display::DisplayLink> (*)(const display::DisplayRequest&,
                                                          display::ScreenRecord&);

// Runs every test on the dummy driver, which the program accepts only because
// SDL_VIDEODRIVER names it.
class WindowThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { environment.set("SDL_VIDEODRIVER", "dummy"); }
  void TearDown() override {
    display::close_screen();
    display::set_display_platform({});
  }

  EnvironmentScope environment;
};

struct BackendCase {
  const char* name;
  Starter start;
};

class WindowBackendTest : public WindowThreadTest,
                          public ::testing::WithParamInterface<BackendCase> {
 protected:
  // Opens the game's screen through open_screen on this back-end alone.
  int open_game_screen() {
    display::DisplayPlatform platform;
    platform.start_display = GetParam().start;
    display::set_display_platform(std::move(platform));
    return display::open_screen(display::SCREEN_MODE_800X600, 8, 2, 0, 0);
  }
};

TEST_P(WindowBackendTest, StartsOnTheDummyDriverWithARecursiveLock) {
  Watchdog watchdog("start and stop");
  BareScreen bare;
  auto link = GetParam().start(game_request(), bare.screen);
  ASSERT_NE(link, nullptr);
  link->lock();
  link->lock();  // taken again by the thread that holds it
  link->unlock();
  link->unlock();
  link.reset();
}

// The window thread clears the marks only inside its cycle, under the lock:
// while the test holds the lock, marks set by the test stay however many
// cycles pass; once it lets go, the next cycle presents and clears them.
TEST_P(WindowBackendTest, HoldsTheLockForEachCycle) {
  Watchdog watchdog("lock per cycle");
  BareScreen bare;
  auto link = GetParam().start(game_request(), bare.screen);
  ASSERT_NE(link, nullptr);
  display::ScreenRecord& screen = bare.screen;

  link->lock();
  display::mark_all_rows(screen);
  link->unlock();
  ASSERT_TRUE(eventually(*link, [&] { return no_marks(screen); }));

  link->lock();
  display::mark_all_rows(screen);
  std::this_thread::sleep_for(50ms);  // five cycles' worth, all kept waiting
  EXPECT_TRUE(all_marks(screen));
  link->unlock();
  EXPECT_TRUE(eventually(*link, [&] { return no_marks(screen); }));
}

// The window is active from its start, so each cycle samples the keyboard:
// entries the test sets are overwritten with the dummy keyboard's (none held).
TEST_P(WindowBackendTest, SamplesTheKeyboardEveryCycle) {
  Watchdog watchdog("sampling");
  BareScreen bare;
  auto link = GetParam().start(game_request(), bare.screen);
  ASSERT_NE(link, nullptr);
  link->lock();
  bare.screen.key_state.fill(1);
  link->unlock();
  EXPECT_TRUE(eventually(*link, [&] {
    return std::all_of(bare.screen.key_state.begin(), bare.screen.key_state.end(),
                       [](std::uint8_t entry) { return entry == 0; });
  }));
  link->lock();
  EXPECT_FALSE(bare.screen.key_queue.take_pressed()) << "no key was pressed";
  link->unlock();
}

TEST_P(WindowBackendTest, OpenScreenShowsTheMarkedRowsWithinAFewCycles) {
  Watchdog watchdog("open_screen");
  ASSERT_EQ(open_game_screen(), 0);
  display::ScreenRecord* screen = display::open_screen_record();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->link, nullptr);
  EXPECT_TRUE(eventually(*screen->link, [&] { return no_marks(*screen); }))
      << "open_screen marks every row, the window thread must present and clear them";

  // A change of visible page marks all rows again, and they are shown again.
  display::set_pages(1, 1);
  EXPECT_TRUE(eventually(*screen->link, [&] { return no_marks(*screen); }));
  display::copy_page(0, 1);
  EXPECT_TRUE(eventually(*screen->link, [&] { return no_marks(*screen); }));
  display::close_screen();
  EXPECT_EQ(display::open_screen_record(), nullptr);
}

TEST_P(WindowBackendTest, ClosingRightAfterOpeningEndsTheThread) {
  Watchdog watchdog("close right after open");
  {
    BareScreen bare;
    auto link = GetParam().start(game_request(), bare.screen);
    ASSERT_NE(link, nullptr);
  }  // the link goes first, then the screen it shows
  ASSERT_EQ(open_game_screen(), 0);
  display::close_screen();
  EXPECT_EQ(display::open_screen_record(), nullptr);
}

TEST_P(WindowBackendTest, OpensAndClosesFiftyTimes) {
  Watchdog watchdog("fifty opens");
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(open_game_screen(), 0) << "open " << i;
    display::close_screen();
  }
  // Reopening while open closes the old screen first.
  ASSERT_EQ(open_game_screen(), 0);
  ASSERT_EQ(open_game_screen(), 0);
  display::ScreenRecord* screen = display::open_screen_record();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(eventually(*screen->link, [&] { return no_marks(*screen); }));
}

INSTANTIATE_TEST_SUITE_P(Backends, WindowBackendTest,
                         ::testing::Values(BackendCase{"GDI", window::start_gdi},
                                           BackendCase{"DirectX", window::start_directx}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Refusals ---

struct RefusalCase {
  const char* name;
  Starter start;
  int flags;
};

TEST_F(WindowThreadTest, BackEndsRefuseFlagsTheyCannotServe) {
  Watchdog watchdog("refusals");
  const int full = display::FLAG_FULL_SCREEN;
  const int opengl = display::FLAG_OPENGL;
  const int no_switch = display::FLAG_NO_SWITCH;
  const RefusalCase cases[] = {
      {"GDI in full screen", window::start_gdi, full},
      {"GDI in full screen, no switch", window::start_gdi, full | no_switch},
      {"GDI with OpenGL", window::start_gdi, opengl},
      {"GDI with OpenGL in full screen", window::start_gdi, opengl | full},
      {"DirectX with OpenGL", window::start_directx, opengl},
      {"DirectX with OpenGL in full screen", window::start_directx, opengl | full},
      {"OpenGL without its flag", window::start_opengl, 0},
      {"OpenGL without its flag in full screen", window::start_opengl, full},
      {"OpenGL without its flag, no switch", window::start_opengl, no_switch},
  };
  for (const RefusalCase& c : cases) {
    BareScreen bare;
    EXPECT_EQ(c.start(game_request(c.flags), bare.screen), nullptr) << c.name;
  }
}

// The dummy display offers only its own 1024 by 768 mode, so no 800-wide
// full-screen mode exists: the start fails and the thread's end says so.
TEST_F(WindowThreadTest, DirectXFullScreenFailsWithoutAnEightHundredWideMode) {
  Watchdog watchdog("full screen");
  BareScreen bare;
  EXPECT_EQ(window::start_directx(game_request(display::FLAG_FULL_SCREEN), bare.screen), nullptr);
  auto link = window::start_directx(game_request(), bare.screen);  // a window still opens
  EXPECT_NE(link, nullptr);
}

TEST_F(WindowThreadTest, WindowStartsAreAcceptedWithTheNoSwitchFlag) {
  Watchdog watchdog("no-switch flag");
  for (const Starter start : {window::start_gdi, window::start_directx}) {
    BareScreen bare;
    EXPECT_NE(start(game_request(display::FLAG_NO_SWITCH), bare.screen), nullptr);
  }
}

// --- No display ---

// An environment without a usable display, as a user's shell may have it.
struct NoDisplayCase {
  const char* name;
  const char* sdl_videodriver;  // nullptr: unset
  const char* x_display;
};

class NoDisplayTest : public WindowThreadTest, public ::testing::WithParamInterface<BackendCase> {
 protected:
  void set_environment(const NoDisplayCase& c) {
    environment.set("SDL_VIDEODRIVER", c.sdl_videodriver);
    environment.set("DISPLAY", c.x_display);
    environment.set("WAYLAND_DISPLAY", nullptr);
    environment.set("XDG_RUNTIME_DIR", nullptr);  // a Wayland probe would complain of it
  }
};

// SDL's headless drivers do not count as a display, and nothing is printed:
// with no display at all, with an empty driver name (which names none), and
// with DISPLAY naming an X server that is not there.
TEST_P(NoDisplayTest, StartFailsSilently) {
  Watchdog watchdog("no display");
  const NoDisplayCase cases[] = {
      {"nothing set", nullptr, nullptr},
      {"empty driver name", "", nullptr},
      {"absent X server", nullptr, ":64999"},
      {"empty driver name, absent X server", "", ":64999"},
  };
  for (const NoDisplayCase& c : cases) {
    SCOPED_TRACE(c.name);
    set_environment(c);
    BareScreen bare;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    auto link = GetParam().start(game_request(), bare.screen);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(link, nullptr);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
  }
}

// A failed start leaves nothing of SDL behind that would steer a later one.
TEST_P(NoDisplayTest, LaterStartOnTheNamedDriverStillWorks) {
  Watchdog watchdog("start after a failed one");
  set_environment({"absent X server", "", ":64999"});
  BareScreen bare;
  ASSERT_EQ(GetParam().start(game_request(), bare.screen), nullptr);
  environment.set("SDL_VIDEODRIVER", "dummy");
  EXPECT_NE(GetParam().start(game_request(), bare.screen), nullptr);
}

// Without a display no back-end starts, so open_screen refuses.
TEST_P(NoDisplayTest, OpenScreenFails) {
  Watchdog watchdog("open_screen without display");
  set_environment({"nothing set", nullptr, nullptr});
  display::DisplayPlatform platform;
  platform.start_display = GetParam().start;
  display::set_display_platform(std::move(platform));
  EXPECT_EQ(display::open_screen(display::SCREEN_MODE_800X600, 8, 2, 0, 0), 1);
  EXPECT_EQ(display::open_screen_record(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, NoDisplayTest,
                         ::testing::Values(BackendCase{"GDI", window::start_gdi},
                                           BackendCase{"DirectX", window::start_directx}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
