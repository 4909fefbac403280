// The window thread's answers to the window's events, as every window system
// reports them: activation, the close request, Alt+Enter and maximize, key
// presses with their repeat count, characters and repaints.
#include "window/window_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "display/key_queue.h"
#include "display/screen.h"

namespace {

using window::EventAction;
using window::WindowEvent;
using Kind = window::WindowEventKind;

// A screen record with just what event handling touches.
class WindowEventsTest : public ::testing::Test {
 protected:
  // The height and the 600 cleared marks agree, so marked_rows counts exactly the rows one event
  // marks.
  void SetUp() override {
    screen.height = 600;
    screen.redraw_marks.assign(600, 0);
  }
  // Every send shares the fixture's state and screen, so effects add up across the sends of one
  // test.
  EventAction send(const WindowEvent& event) { return window::handle_event(event, state, screen); }
  // Counts marks equal to 1 only.
  int marked_rows() const {
    return static_cast<int>(std::count(screen.redraw_marks.begin(), screen.redraw_marks.end(), 1));
  }
  bool key_table_clear() const {
    return std::all_of(screen.key_state.begin(), screen.key_state.end(),
                       [](std::uint8_t entry) { return entry == 0; });
  }

  display::ScreenRecord screen;
  // Starts active with no flags. Tests that need something else set it themselves.
  window::WindowState state{.active = true, .flags = 0};
};

TEST_F(WindowEventsTest, ActivationSetsTheFlagClearsKeysAndMarksEveryRow) {
  // Deactivation runs first. Each pass refills the key table and clears the marks, so it checks
  // only its own event: active follows the event, every key entry clears, all 600 rows are marked,
  // and no key is queued.
  for (const Kind kind : {Kind::deactivated, Kind::activated}) {
    screen.key_state.fill(1);
    std::fill(screen.redraw_marks.begin(), screen.redraw_marks.end(), 0);
    EXPECT_EQ(send({kind}), EventAction::none);
    EXPECT_EQ(state.active, kind == Kind::activated);
    EXPECT_TRUE(key_table_clear());
    EXPECT_EQ(marked_rows(), 600);
    EXPECT_FALSE(screen.key_queue.take_pressed());
  }
}

TEST_F(WindowEventsTest, CloseRequestIsQueuedAndNothingElseChanges) {
  EXPECT_EQ(send({Kind::close_request}), EventAction::none);
  // The close request arrives as one queued key, which also sets the pressed flag that
  // take_pressed reads.
  EXPECT_EQ(screen.key_queue.size(), 1);
  EXPECT_EQ(screen.key_queue.oldest(), 27647u);
  EXPECT_TRUE(screen.key_queue.take_pressed());
  EXPECT_TRUE(state.active);
  EXPECT_EQ(marked_rows(), 0);
}

// After a switch the old window's late events must not count.
TEST_F(WindowEventsTest, EventsOfAnotherWindowAreIgnored) {
  // Entry 72 is set as a marker, so the test can see that the ignored deactivation cleared no
  // keys.
  state.window_id = 7;
  screen.key_state[72] = 1;
  for (const Kind kind : {Kind::deactivated, Kind::close_request, Kind::repaint, Kind::maximized}) {
    EXPECT_EQ(send({.kind = kind, .window_id = 6}), EventAction::none);
  }
  EXPECT_TRUE(state.active);
  EXPECT_EQ(screen.key_state[72], 1);
  EXPECT_EQ(marked_rows(), 0);
  EXPECT_EQ(screen.key_queue.size(), 0);
  // A matching id then takes effect, so the earlier events were filtered out, not lost by a broken
  // handler.
  send({.kind = Kind::deactivated, .window_id = 7});
  EXPECT_FALSE(state.active);
}

struct SwitchCase {
  const char* name;
  WindowEvent event;
  bool active;
  int flags;
  EventAction expected;
};

TEST_F(WindowEventsTest, AltEnterAndMaximizeSwitchOnlyWhenActiveAndAllowed) {
  const WindowEvent alt_enter{Kind::alt_enter};
  const WindowEvent held_alt_enter{.kind = Kind::alt_enter, .auto_repeat = true};
  const WindowEvent maximized{Kind::maximized};
  const int no_switch = display::FLAG_NO_SWITCH;
  const int full = display::FLAG_FULL_SCREEN;
  // A switch needs an active window, no FLAG_NO_SWITCH, and a key press that is not an
  // auto-repeat. FLAG_FULL_SCREEN does not block it, since the switch goes either way.
  const SwitchCase cases[] = {
      {"Alt+Enter", alt_enter, true, 0, EventAction::switch_mode},
      {"Alt+Enter in full screen", alt_enter, true, full, EventAction::switch_mode},
      {"maximize", maximized, true, 0, EventAction::switch_mode},
      {"Alt+Enter held: its repeats", held_alt_enter, true, 0, EventAction::none},
      {"Alt+Enter inactive", alt_enter, false, 0, EventAction::none},
      {"maximize inactive", maximized, false, 0, EventAction::none},
      {"Alt+Enter no-switch", alt_enter, true, no_switch, EventAction::none},
      {"maximize no-switch", maximized, true, no_switch, EventAction::none},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // State is reset for each case, so no case inherits another's result.
    state = {.active = c.active, .flags = c.flags};
    EXPECT_EQ(send(c.event), c.expected);
    // A switch never queues a key.
    EXPECT_EQ(screen.key_queue.size(), 0);
    EXPECT_EQ(state.flags, c.flags) << "the switch itself toggles the flag, not the event";
  }
}

TEST_F(WindowEventsTest, KeyPressesAndCharactersAreQueuedOncePerRepeat) {
  // A repeat count of 3 queues the code three times and the character adds one, giving 4. The
  // oldest is the key press, the first sent.
  send({.kind = Kind::key_press, .code = 0x48FF, .repeat_count = 3});
  send({.kind = Kind::character, .code = 0x82});
  EXPECT_EQ(screen.key_queue.size(), 4);
  EXPECT_EQ(screen.key_queue.oldest(), 0x48FFu);
  EXPECT_TRUE(screen.key_queue.take_pressed());
}

// Sixteen presses in one event keep the last fifteen.
TEST_F(WindowEventsTest, ARepeatCountBeyondTheQueueKeepsTheLastFifteen) {
  // 'x' goes in first. The sixteen presses then push it out, so the oldest left is 0x50FF: old
  // entries drop, not new ones.
  send({.kind = Kind::key_press, .code = 'x'});
  send({.kind = Kind::key_press, .code = 0x50FF, .repeat_count = 16});
  // SLOTS - 1 is fifteen here.
  EXPECT_EQ(screen.key_queue.size(), display::KeyQueue::SLOTS - 1);
  EXPECT_EQ(screen.key_queue.oldest(), 0x50FFu);
}

TEST_F(WindowEventsTest, RepaintAsksTheBackEndOnly) {
  // A repaint only returns the action for the back-end: no rows marked, nothing queued.
  EXPECT_EQ(send({Kind::repaint}), EventAction::repaint);
  EXPECT_EQ(marked_rows(), 0);
  EXPECT_FALSE(screen.key_queue.take_pressed());
}

}  // namespace
