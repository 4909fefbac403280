// The window thread's cycle on a window system and a back-end of the test's
// own: the handshake at start, taking and clearing the redraw marks,
// colour loads, sampling while active, the answers to events, the switch
// between window and full screen, and the close. No window system runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "display/display_link.h"
#include "display/screen.h"
#include "tests/window/window_test_support.h"
#include "window/backend.h"
#include "window/window_thread.h"

namespace {

using namespace window_testing;

// What the window thread asked of the recording back-end. Guarded by its own
// mutex, taken after the display lock when both are needed.
struct BackendLog {
  std::mutex mutex;
  std::vector<int> opens;  // the flags of each open
  int closes = 0;
  int takes = 0;
  int marks_at_last_take = 0;
  int whole_page_takes = 0;  // takes that found every row marked
  int samples = 0;
  int repaints = 0;
  std::vector<window::PresentationColours> loads;
  std::vector<window::WindowEvent> to_push;  // handed over by the next take
  int system_starts = 0;
  int system_stops = 0;
  int priority_raises = 0;
  bool screen_saver_on = true;
  std::vector<bool> screen_saver_settings;  // what the window thread set, in order
  bool system_starts_at_all = true;
  bool shows_indices = true;
  bool full_screen_opens = true;  // whether an open in full screen succeeds
  bool opens_at_all = true;
  bool keeps_picture = false;  // the picture stays on show after close
  int sends = 0;
  bool sent_since_take = false;
  int marks_at_close = -1;  // redraw marks left on the screen when the window closed
};

// The window system's events waiting for the window thread, in order.
using PendingEvents = std::vector<window::WindowEvent>;

class RecordingBackend final : public window::WindowBackend {
 public:
  RecordingBackend(BackendLog& log, PendingEvents& pending) : log_(log), pending_(pending) {}

  bool open(const window::WindowSettings& settings) override {
    std::lock_guard lock(log_.mutex);
    log_.opens.push_back(settings.flags);
    const bool full = settings.flags & display::FLAG_FULL_SCREEN;
    if (!log_.opens_at_all || (full && !log_.full_screen_opens)) return false;
    full_screen_ = full;
    return true;
  }
  void close() override {
    std::lock_guard lock(log_.mutex);
    ++log_.closes;
    full_screen_ = false;
    if (screen_ != nullptr) {
      log_.marks_at_close = static_cast<int>(
          std::count(screen_->redraw_marks.begin(), screen_->redraw_marks.end(), 1));
    }
  }
  std::uint32_t window_id() const override { return 0; }
  bool full_screen() const override { return full_screen_; }
  bool shows_indices() const override { return log_.shows_indices; }
  void load_colours(const window::PresentationColours& colours) override {
    std::lock_guard lock(log_.mutex);
    log_.loads.push_back(colours);
  }
  void take(const display::ScreenRecord& screen) override {
    std::lock_guard lock(log_.mutex);
    screen_ = &screen;
    ++log_.takes;
    log_.sent_since_take = false;
    log_.marks_at_last_take =
        static_cast<int>(std::count(screen.redraw_marks.begin(), screen.redraw_marks.end(), 1));
    if (log_.marks_at_last_take == screen.height) ++log_.whole_page_takes;
    pending_.insert(pending_.end(), log_.to_push.begin(), log_.to_push.end());
    log_.to_push.clear();
  }
  void send() override {
    std::lock_guard lock(log_.mutex);
    ++log_.sends;
    log_.sent_since_take = true;
  }
  void repaint(display::ScreenRecord&) override {
    std::lock_guard lock(log_.mutex);
    ++log_.repaints;
  }
  void sample_keys(std::array<std::uint8_t, 128>& key_state) override {
    std::lock_guard lock(log_.mutex);
    ++log_.samples;
    key_state[72] = 1;  // cursor up is held
  }
  bool keeps_picture_after_close() const override { return log_.keeps_picture; }

 private:
  BackendLog& log_;
  PendingEvents& pending_;
  bool full_screen_ = false;
  const display::ScreenRecord* screen_ = nullptr;
};

// A window system of the test's own: it starts and stops as told, keeps the
// screen-saver setting, and hands over the events the back-end queued.
class FakeWindowSystem final : public window::WindowSystem {
 public:
  FakeWindowSystem(BackendLog& log, PendingEvents& pending) : log_(log), pending_(pending) {}

  bool start(window::WindowEventSink sink) override {
    std::lock_guard lock(log_.mutex);
    ++log_.system_starts;
    if (!log_.system_starts_at_all) return false;
    sink_ = std::move(sink);
    return true;
  }
  void stop() override {
    std::lock_guard lock(log_.mutex);
    ++log_.system_stops;
  }
  void raise_thread_priority() override {
    std::lock_guard lock(log_.mutex);
    ++log_.priority_raises;
  }
  bool screen_saver_on() override {
    std::lock_guard lock(log_.mutex);
    return log_.screen_saver_on;
  }
  void set_screen_saver(bool on) override {
    std::lock_guard lock(log_.mutex);
    log_.screen_saver_on = on;
    log_.screen_saver_settings.push_back(on);
  }
  void take_events() override {
    PendingEvents events;
    events.swap(pending_);  // only the window thread touches them
    for (const window::WindowEvent& event : events) sink_(event);
  }

 private:
  BackendLog& log_;
  PendingEvents& pending_;
  window::WindowEventSink sink_;
};

window::WindowEvent event_of(window::WindowEventKind kind) {
  return {.kind = kind};
}

class WindowCycleTest : public ::testing::Test {
 protected:
  bool start(int flags = 0) {
    link = window::start_window_thread(std::make_unique<FakeWindowSystem>(log, pending),
                                       std::make_unique<RecordingBackend>(log, pending),
                                       game_request(flags), bare.screen);
    return link != nullptr;
  }
  // Polls, under the display lock and then the log's mutex.
  template <typename Condition>
  bool eventually_logged(Condition condition) {
    return eventually(*link, [&] {
      std::lock_guard lock(log.mutex);
      return condition();
    });
  }
  // Has the window thread hand over events at its next take, then waits
  // until it has handled them and taken twice more.
  bool feed(std::vector<window::WindowEvent> events) {
    int takes = 0;
    {
      link->lock();
      std::lock_guard lock(log.mutex);
      log.to_push = std::move(events);
      takes = log.takes;
      link->unlock();
    }
    return eventually_logged([&] { return log.to_push.empty() && log.takes >= takes + 3; });
  }
  void TearDown() override { link.reset(); }

  BackendLog log;
  PendingEvents pending;
  BareScreen bare;
  std::unique_ptr<display::DisplayLink> link;
};

TEST_F(WindowCycleTest, PresentsTheMarksThenClearsThemAndSamplesWhileActive) {
  Watchdog watchdog("cycle");
  ASSERT_TRUE(start());
  link->lock();
  display::mark_rows(bare.screen, 10, 19);
  link->unlock();
  EXPECT_TRUE(eventually_logged([&] { return log.marks_at_last_take == 10; }));
  EXPECT_TRUE(eventually(*link, [&] { return no_marks(bare.screen); }));
  EXPECT_TRUE(eventually(*link, [&] { return bare.screen.key_state[72] == 1; }));
  std::lock_guard lock(log.mutex);
  EXPECT_EQ(log.opens, std::vector<int>{0});
  EXPECT_EQ(log.closes, 0);
  EXPECT_GT(log.samples, 0);
}

TEST_F(WindowCycleTest, LoadsHandedOverColoursOnceWhenTheSurfaceShowsIndices) {
  Watchdog watchdog("colours");
  ASSERT_TRUE(start());
  link->lock();
  link->set_colour(5, 10, 20, 30);
  link->set_colour(255, 1, 2, 3);
  link->unlock();
  ASSERT_TRUE(eventually_logged([&] { return log.loads.size() == 1; }));
  ASSERT_TRUE(feed({}));  // more cycles, no new colours
  std::lock_guard lock(log.mutex);
  ASSERT_EQ(log.loads.size(), 1u);
  EXPECT_EQ(log.loads[0][5], (std::array<std::uint8_t, 3>{10, 20, 30}));
  EXPECT_EQ(log.loads[0][255], (std::array<std::uint8_t, 3>{1, 2, 3}));
}

TEST_F(WindowCycleTest, ConvertingBackEndsGetNoColourLoads) {
  Watchdog watchdog("no colour loads");
  log.shows_indices = false;
  ASSERT_TRUE(start());
  link->lock();
  link->set_colour(5, 10, 20, 30);
  link->unlock();
  ASSERT_TRUE(feed({}));
  std::lock_guard lock(log.mutex);
  EXPECT_TRUE(log.loads.empty());
}

TEST_F(WindowCycleTest, LosingFocusClearsKeysAndStopsSamplingUntilRegained) {
  Watchdog watchdog("focus");
  ASSERT_TRUE(start());
  ASSERT_TRUE(eventually(*link, [&] { return bare.screen.key_state[72] == 1; }));

  ASSERT_TRUE(feed({event_of(window::WindowEventKind::deactivated)}));
  int samples = 0;
  {
    link->lock();
    std::lock_guard lock(log.mutex);
    EXPECT_EQ(bare.screen.key_state[72], 0);
    EXPECT_EQ(log.whole_page_takes, 1) << "every row is shown again";
    samples = log.samples;
    link->unlock();
  }
  ASSERT_TRUE(feed({}));
  {
    link->lock();
    std::lock_guard lock(log.mutex);
    EXPECT_EQ(log.samples, samples) << "sampled while inactive";
    EXPECT_EQ(bare.screen.key_state[72], 0);
    link->unlock();
  }

  ASSERT_TRUE(feed({event_of(window::WindowEventKind::activated)}));
  EXPECT_TRUE(eventually(*link, [&] { return bare.screen.key_state[72] == 1; }));
}

TEST_F(WindowCycleTest, CloseRequestIsQueuedAndTheWindowStays) {
  Watchdog watchdog("close request");
  ASSERT_TRUE(start());
  ASSERT_TRUE(feed({event_of(window::WindowEventKind::close_request),
                    event_of(window::WindowEventKind::close_request)}));
  link->lock();
  EXPECT_EQ(bare.screen.key_queue.size(), 2);
  EXPECT_EQ(bare.screen.key_queue.oldest(), 27647u);
  EXPECT_TRUE(bare.screen.key_queue.take_pressed());
  link->unlock();
  std::lock_guard lock(log.mutex);
  EXPECT_EQ(log.closes, 0);
  EXPECT_EQ(log.opens.size(), 1u);
}

TEST_F(WindowCycleTest, ExposedRepaints) {
  Watchdog watchdog("repaint");
  ASSERT_TRUE(start());
  ASSERT_TRUE(feed({event_of(window::WindowEventKind::repaint)}));
  std::lock_guard lock(log.mutex);
  EXPECT_EQ(log.repaints, 1);
}

// Alt+Enter: close, reopen with the full-screen flag toggled (or, when that
// fails, in the previous mode), hand over all 256 colours, mark every row.
struct SwitchCase {
  const char* name;
  int flags;
  bool full_screen_opens;
  std::vector<int> opens;
  int closes;
};

TEST_F(WindowCycleTest, AltEnterSwitchesOrFallsBack) {
  const int full = display::FLAG_FULL_SCREEN;
  const SwitchCase cases[] = {
      {"to full screen", 0, true, {0, full}, 1},
      {"full screen refused: back to a window", 0, false, {0, full, 0}, 2},
      {"from full screen to a window", full, true, {full, 0}, 1},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Watchdog watchdog(c.name);
    {
      std::lock_guard lock(log.mutex);
      log.full_screen_opens = c.full_screen_opens;
      log.opens.clear();
      log.loads.clear();
      log.closes = 0;
      log.whole_page_takes = 0;
    }
    for (int i = 0; i < 256; ++i) {
      bare.screen.palette[i] = static_cast<std::uint32_t>(i | (255 - i) << 8 | (i / 2) << 16);
    }
    ASSERT_TRUE(start(c.flags));
    ASSERT_TRUE(eventually(*link, [&] { return no_marks(bare.screen); }));
    ASSERT_TRUE(feed({event_of(window::WindowEventKind::alt_enter)}));
    {
      link->lock();
      std::lock_guard lock(log.mutex);
      EXPECT_EQ(log.opens, c.opens);
      EXPECT_EQ(log.closes, c.closes);
      ASSERT_EQ(log.loads.size(), 1u) << "the palette is handed over once";
      for (int i = 0; i < 256; ++i) {
        const std::array<std::uint8_t, 3> expected = {static_cast<std::uint8_t>(i),
                                                      static_cast<std::uint8_t>(255 - i),
                                                      static_cast<std::uint8_t>(i / 2)};
        EXPECT_EQ(log.loads[0][i], expected) << "colour " << i;
      }
      link->unlock();
    }
    EXPECT_TRUE(eventually_logged([&] { return log.whole_page_takes == 1; }))
        << "every row is shown in the new window";
    EXPECT_TRUE(eventually(*link, [&] { return bare.screen.key_state[72] == 1; }))
        << "active again";
    link.reset();
  }
}

TEST_F(WindowCycleTest, NoSwitchFlagKeepsTheWindow) {
  Watchdog watchdog("no switch");
  ASSERT_TRUE(start(display::FLAG_NO_SWITCH));
  ASSERT_TRUE(feed({event_of(window::WindowEventKind::alt_enter),
                    event_of(window::WindowEventKind::maximized)}));
  std::lock_guard lock(log.mutex);
  EXPECT_EQ(log.opens, std::vector<int>{display::FLAG_NO_SWITCH});
  EXPECT_EQ(log.closes, 0);
}

TEST_F(WindowCycleTest, FailedOpenEndsTheThreadAndLeavesNothing) {
  Watchdog watchdog("failed open");
  log.opens_at_all = false;
  EXPECT_FALSE(start());
  std::lock_guard lock(log.mutex);
  EXPECT_EQ(log.opens, std::vector<int>{0});
  EXPECT_EQ(log.closes, 1) << "what the failed open got is released";
  EXPECT_EQ(log.takes, 0);
}

TEST_F(WindowCycleTest, DestroyingTheLinkClosesTheWindowOnce) {
  Watchdog watchdog("close");
  ASSERT_TRUE(start());
  link.reset();
  std::lock_guard lock(log.mutex);
  EXPECT_EQ(log.closes, 1);
}

// The program changes the page and closes the screen at once, between two
// cycles: a window whose picture stays on show after it closes is sent the
// page as it is at the close.
TEST_F(WindowCycleTest, APictureThatStaysAfterTheCloseShowsThePageAsLeft) {
  Watchdog watchdog("last picture");
  log.keeps_picture = true;
  ASSERT_TRUE(start());
  ASSERT_TRUE(eventually(*link, [&] { return no_marks(bare.screen); }));
  for (int round = 0; round < 20; ++round) {
    link->lock();
    display::mark_all_rows(bare.screen);
    link->unlock();
    link.reset();
    {
      std::lock_guard lock(log.mutex);
      EXPECT_EQ(log.marks_at_close, 0) << "round " << round;
      EXPECT_TRUE(log.sent_since_take) << "round " << round;
    }
    ASSERT_TRUE(start());
  }
}

// The window system started before the window opens and stopped after it
// closes; the screen saver off while the window is up, then put back; the
// thread raised a step once its window is up.
TEST_F(WindowCycleTest, StartsAndStopsTheWindowSystemAroundTheWindow) {
  Watchdog watchdog("system");
  ASSERT_TRUE(start());
  {
    std::lock_guard lock(log.mutex);
    EXPECT_EQ(log.system_starts, 1);
    EXPECT_EQ(log.system_stops, 0);
    EXPECT_EQ(log.priority_raises, 1);
    EXPECT_FALSE(log.screen_saver_on);
  }
  link.reset();
  std::lock_guard lock(log.mutex);
  EXPECT_EQ(log.closes, 1);
  EXPECT_EQ(log.system_stops, 1);
  EXPECT_EQ(log.screen_saver_settings, (std::vector<bool>{false, true}));
}

// A screen saver the user had off stays off.
TEST_F(WindowCycleTest, LeavesAScreenSaverThatWasOffOff) {
  Watchdog watchdog("screen saver off");
  log.screen_saver_on = false;
  ASSERT_TRUE(start());
  link.reset();
  std::lock_guard lock(log.mutex);
  EXPECT_EQ(log.screen_saver_settings, std::vector<bool>{false});
}

// No window system, no window: the opener learns it and nothing is left.
TEST_F(WindowCycleTest, WindowSystemThatCannotStartOpensNothing) {
  Watchdog watchdog("system refuses");
  log.system_starts_at_all = false;
  EXPECT_FALSE(start());
  std::lock_guard lock(log.mutex);
  EXPECT_TRUE(log.opens.empty());
  EXPECT_EQ(log.system_stops, 0);
  EXPECT_TRUE(log.screen_saver_settings.empty());
}

// A failed window stops the window system again and puts the screen saver back.
TEST_F(WindowCycleTest, FailedOpenStopsTheWindowSystem) {
  Watchdog watchdog("failed open stops");
  log.opens_at_all = false;
  EXPECT_FALSE(start());
  std::lock_guard lock(log.mutex);
  EXPECT_EQ(log.system_stops, 1);
  EXPECT_EQ(log.screen_saver_settings, (std::vector<bool>{false, true}));
}

// Key presses and characters reach the key queue as many times as they
// were repeated.
TEST_F(WindowCycleTest, KeyPressesAndCharactersAreQueued) {
  Watchdog watchdog("keys");
  ASSERT_TRUE(start());
  ASSERT_TRUE(feed({{.kind = window::WindowEventKind::key_press, .code = 0x48FF, .repeat_count = 2},
                    {.kind = window::WindowEventKind::character, .code = 'a'}}));
  link->lock();
  EXPECT_EQ(bare.screen.key_queue.size(), 3);
  EXPECT_EQ(bare.screen.key_queue.oldest(), 0x48FFu);
  EXPECT_TRUE(bare.screen.key_queue.take_pressed());
  link->unlock();
}

}  // namespace
