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
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "display/display_link.h"
#include "display/palette.h"
#include "display/screen.h"
#include "tests/window/window_test_support.h"
#include "window/backend.h"
#include "window/sdl/directx_backend.h"
#include "window/sdl/gdi_backend.h"
#include "window/sdl/sdl_system.h"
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

// --- Sending after the lock is released, on the real back-ends ---

// Guarded by its own mutex; the window thread waits on it inside send.
struct SendGate {
  std::mutex mutex;
  std::condition_variable changed;
  int takes = 0;                     // takes that found a marked row
  int hold_after = -1;               // the send that follows this take waits until let go
  bool waiting = false;              // a send is waiting
  int sends = 0;                     // sends finished
  std::vector<std::uint32_t> shown;  // the window after the last send, as 0xRRGGBB
};

// A real back-end whose send can be held, on the window thread, after the
// lock is released; after each send it records what the window shows.
class HeldSend final : public window::WindowBackend {
 public:
  HeldSend(std::unique_ptr<window::WindowBackend> real, SendGate& gate)
      : real_(std::move(real)), gate_(gate) {}

  bool open(const window::WindowSettings& settings) override { return real_->open(settings); }
  void close() override { real_->close(); }
  std::uint32_t window_id() const override { return real_->window_id(); }
  bool full_screen() const override { return real_->full_screen(); }
  bool shows_indices() const override { return real_->shows_indices(); }
  void load_colours(const window::PresentationColours& colours) override {
    real_->load_colours(colours);
  }
  void take(const display::ScreenRecord& screen) override {
    const bool marked = !no_marks(screen);
    real_->take(screen);
    std::lock_guard lock(gate_.mutex);
    if (marked) ++gate_.takes;
    take_number_ = gate_.takes;
  }
  void send() override {
    {
      std::unique_lock lock(gate_.mutex);
      if (take_number_ == gate_.hold_after) {
        gate_.waiting = true;
        gate_.changed.notify_all();
        gate_.changed.wait(lock, [&] { return gate_.hold_after != take_number_; });
        gate_.waiting = false;
      }
    }
    real_->send();
    std::vector<std::uint32_t> shown = window_pixels();
    std::lock_guard lock(gate_.mutex);
    gate_.shown = std::move(shown);
    ++gate_.sends;
    gate_.changed.notify_all();
  }
  void repaint(display::ScreenRecord& screen) override { real_->repaint(screen); }
  void fetch_keys() override { real_->fetch_keys(); }
  void sample_keys(std::array<std::uint8_t, 128>& key_state) override {
    real_->sample_keys(key_state);
  }

 private:
  std::vector<std::uint32_t> window_pixels() const {
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_GetWindowFromID(real_->window_id()));
    if (surface == nullptr || surface->format->BytesPerPixel != 4) return {};
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(surface->w) * surface->h);
    for (int y = 0; y < surface->h; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                 static_cast<std::size_t>(y) * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
        SDL_GetRGB(row[x], surface->format, &red, &green, &blue);
        pixels.push_back(std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | blue);
      }
    }
    return pixels;
  }

  std::unique_ptr<window::WindowBackend> real_;
  SendGate& gate_;
  int take_number_ = 0;  // only the window thread uses it
};

struct RealBackendCase {
  const char* name;
  std::unique_ptr<window::WindowBackend> (*make)();
};

// The palette index of every pixel in rows first to last.
void fill_rows(display::ScreenRecord& screen, int first, int last, std::uint8_t index) {
  std::fill(screen.visible + first * screen.pitch, screen.visible + (last + 1) * screen.pitch,
            index);
  display::mark_rows(screen, first, last);
}

class SendAfterLockTest : public WindowThreadTest,
                          public ::testing::WithParamInterface<RealBackendCase> {
 protected:
  static constexpr int BAND_FIRST = 100;
  static constexpr int BAND_LAST = 199;

  // Starts the window thread with the whole page in colour 1 and waits until
  // the window shows it.
  void start() {
    bare.screen.palette = display::default_palette();
    link = window::start_window_thread(std::make_unique<window::SdlWindowSystem>(),
                                       std::make_unique<HeldSend>(GetParam().make(), gate),
                                       game_request(), bare.screen);
    ASSERT_NE(link, nullptr);
    link->lock();
    for (int i = 0; i < 256; ++i) {
      const std::uint32_t colour = bare.screen.palette[i];
      link->set_colour(i, display::red_of(colour), display::green_of(colour),
                       display::blue_of(colour));
    }
    fill_rows(bare.screen, 0, 599, 1);
    link->unlock();
    ASSERT_TRUE(shows_in_band(1)) << "the first picture never showed";
  }

  // The 0xRRGGBB colour of palette index.
  std::uint32_t rgb(std::uint8_t index) const {
    const std::uint32_t colour = bare.screen.palette[index];
    return std::uint32_t{display::red_of(colour)} << 16 |
           std::uint32_t{display::green_of(colour)} << 8 | display::blue_of(colour);
  }

  // True once the window shows index in every pixel of the band, within PATIENCE.
  bool shows_in_band(std::uint8_t index) {
    std::unique_lock lock(gate.mutex);
    return gate.changed.wait_for(lock, PATIENCE, [&] { return band_is(index); });
  }
  bool band_is(std::uint8_t index) const {
    if (gate.shown.size() != 800u * 600u) return false;
    return std::all_of(gate.shown.begin() + BAND_FIRST * 800,
                       gate.shown.begin() + (BAND_LAST + 1) * 800,
                       [&](std::uint32_t pixel) { return pixel == rgb(index); });
  }

  // Draws the band in index under the lock and holds the send that follows
  // its taking; returns once that send waits.
  bool draw_and_hold_its_send(std::uint8_t index) {
    link->lock();
    {
      std::lock_guard lock(gate.mutex);
      gate.hold_after = gate.takes + 1;
    }
    fill_rows(bare.screen, BAND_FIRST, BAND_LAST, index);
    link->unlock();
    std::unique_lock lock(gate.mutex);
    return gate.changed.wait_for(lock, PATIENCE, [&] { return gate.waiting; });
  }

  void let_go() {
    std::lock_guard lock(gate.mutex);
    gate.hold_after = -1;
    gate.changed.notify_all();
  }

  void TearDown() override {
    let_go();
    link.reset();
    WindowThreadTest::TearDown();
  }

  SendGate gate;
  BareScreen bare;
  std::unique_ptr<display::DisplayLink> link;
};

// While the window thread is inside a send that does not end, the game
// thread still takes the display lock, as often as it likes.
TEST_P(SendAfterLockTest, GameTakesTheLockWhileTheWindowSends) {
  Watchdog watchdog("lock during send");
  start();
  ASSERT_TRUE(draw_and_hold_its_send(2));
  auto locked = std::async(std::launch::async, [&] {
    for (int i = 0; i < 100; ++i) {
      link->lock();
      display::mark_rows(bare.screen, 0, 0);
      link->unlock();
    }
  });
  EXPECT_EQ(locked.wait_for(PATIENCE), std::future_status::ready)
      << "the display lock is held while the window sends";
  let_go();
  locked.wait();
}

// What a send shows is the page as it was taken: an operation made right
// after the taking, while the send is still to come, does not show in that
// send, not even in part; the next cycle shows it whole.
TEST_P(SendAfterLockTest, SendsThePageAsItWasWhenTaken) {
  Watchdog watchdog("picture as taken");
  start();
  ASSERT_TRUE(draw_and_hold_its_send(2));
  int sends = 0;
  {
    link->lock();
    fill_rows(bare.screen, BAND_FIRST, BAND_LAST, 3);  // the next operation
    std::lock_guard lock(gate.mutex);
    sends = gate.sends;
    link->unlock();
  }
  let_go();
  {
    std::unique_lock lock(gate.mutex);
    ASSERT_TRUE(gate.changed.wait_for(lock, PATIENCE, [&] { return gate.sends > sends; }));
    EXPECT_TRUE(band_is(2)) << "the held send shows the band as it was taken";
  }
  EXPECT_TRUE(shows_in_band(3)) << "the operation after the taking shows by the next cycle";
}

INSTANTIATE_TEST_SUITE_P(
    Backends, SendAfterLockTest,
    ::testing::Values(
        RealBackendCase{
            "GDI", [] { return std::unique_ptr<window::WindowBackend>(new window::GdiBackend); }},
        RealBackendCase{
            "DirectX",
            [] { return std::unique_ptr<window::WindowBackend>(new window::DirectXBackend); }}),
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
