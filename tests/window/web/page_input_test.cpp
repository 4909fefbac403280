/*
 * Drives PageInput the way the page's key, focus and close handlers would, then reads what the
 * window thread sees: WindowEvents drained through take, and held keys sampled into 128-entry
 * arrays by place and by layout. Presses become key codes or characters, presses and releases
 * update both held sets, and losing focus clears them and queues events. One test runs the writing
 * side and the reading side on two threads.
 */
#include "window/web/page_input.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "display/key_queue.h"

namespace window {
namespace {

// Drains the queue in order. take returns false once the queue is empty, so a later call sees only
// newer events.
std::vector<WindowEvent> taken(PageInput& input) {
  std::vector<WindowEvent> events;
  WindowEvent event{};
  while (input.take(event)) events.push_back(event);
  return events;
}

// Both helpers start from a zeroed array, so any row the sampling leaves alone reads 0.
std::array<std::uint8_t, 128> by_place(const PageInput& input) {
  std::array<std::uint8_t, 128> state{};
  sample_by_position(input.held_by_place(), state);
  return state;
}

std::array<std::uint8_t, 128> by_layout(const PageInput& input) {
  std::array<std::uint8_t, 128> state{};
  sample_by_layout(input.held_by_layout(), state);
  return state;
}

TEST(PageInputTest, PressesQueueTheirCodesAndCharacters) {
  struct Case {
    const char* code;
    const char* key;
    int modifiers;
    WindowEventKind kind;
    std::uint32_t queued;
  };
  // A special key queues its set-one code in the high byte with 0xFF below, as 0x48FF for row 72.
  // Ctrl with a letter queues a control code, Ctrl+A giving 1, and other characters queue their
  // code page 437 byte as a character event. A keypad key's form depends only on its key value.
  const Case cases[] = {
      {"ArrowUp", "ArrowUp", 0, WindowEventKind::key_press, 0x48FF},
      {"Numpad8", "ArrowUp", 0, WindowEventKind::key_press, 0x48FF},  // Num Lock off
      {"Numpad8", "8", 0, WindowEventKind::character, '8'},           // Num Lock on
      {"F4", "F4", PAGE_ALT, WindowEventKind::key_press, display::KEY_CODE_CLOSE_REQUEST},
      {"Enter", "Enter", 0, WindowEventKind::key_press, 13},
      {"Escape", "Escape", 0, WindowEventKind::key_press, 27},
      {"KeyA", "a", 0, WindowEventKind::character, 'a'},
      {"KeyA", "A", PAGE_SHIFT, WindowEventKind::character, 'A'},
      {"KeyA", "a", PAGE_CTRL, WindowEventKind::key_press, 1},
      {"Digit1", "\xC3\xA9", 0, WindowEventKind::character, 0x82},  // code page 437's e acute
      {"Space", " ", 0, WindowEventKind::character, ' '},
  };
  for (const Case& c : cases) {
    PageInput input;
    input.key_down(c.code, c.key, c.modifiers, false);
    const auto events = taken(input);
    ASSERT_EQ(events.size(), 1u) << c.code << " " << c.key;
    EXPECT_EQ(events[0].kind, c.kind) << c.code << " " << c.key;
    EXPECT_EQ(events[0].code, c.queued) << c.code << " " << c.key;
  }
}

TEST(PageInputTest, ModifiersAloneAndKeysOfNoCodeQueueNothing) {
  PageInput input;
  for (const char* code : {"ShiftLeft", "ControlRight", "AltLeft", "MetaLeft", "CapsLock"}) {
    input.key_down(code, code == std::string_view("CapsLock") ? "CapsLock" : "Shift", 0, false);
  }
  input.key_down("KeyA", "\xE2\x82\xAC", 0, false);  // a character code page 437 lacks
  EXPECT_TRUE(taken(input).empty());
}

TEST(PageInputTest, AltEnterIsTheSwitchAndItsRepeatsSaySo) {
  PageInput input;
  // Alt with either Enter queues the switch event rather than a key code, and the repeat flag is
  // carried through, so the two events differ only in auto_repeat.
  EXPECT_TRUE(input.key_down("Enter", "Enter", PAGE_ALT, false));
  input.key_down("NumpadEnter", "Enter", PAGE_ALT, true);
  const auto events = taken(input);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, WindowEventKind::alt_enter);
  EXPECT_FALSE(events[0].auto_repeat);
  EXPECT_EQ(events[1].kind, WindowEventKind::alt_enter);
  EXPECT_TRUE(events[1].auto_repeat);
}

TEST(PageInputTest, TheBrowserKeepsItsShortcutsAndLosesTheKeysThatWouldScroll) {
  PageInput input;
  // key_down returns true for keys kept from the browser, such as those that would scroll or move
  // focus, and false for browser shortcuts such as F5, F11, Ctrl+W and Meta+R.
  EXPECT_TRUE(input.key_down("ArrowDown", "ArrowDown", 0, false));
  EXPECT_TRUE(input.key_down("Space", " ", 0, false));
  EXPECT_TRUE(input.key_down("Tab", "Tab", 0, false));
  EXPECT_TRUE(input.key_down("F10", "F10", 0, false));
  EXPECT_TRUE(input.key_down("AltLeft", "Alt", PAGE_ALT, false));
  EXPECT_FALSE(input.key_down("F5", "F5", 0, false));
  EXPECT_FALSE(input.key_down("F11", "F11", 0, false));
  EXPECT_FALSE(input.key_down("KeyW", "w", PAGE_CTRL, false));
  EXPECT_FALSE(input.key_down("KeyR", "r", PAGE_META, false));
}

TEST(PageInputTest, HeldKeysByPlaceAndByLayout) {
  PageInput input;
  input.key_down("Numpad8", "8", 0, false);
  input.key_down("ArrowDown", "ArrowDown", 0, false);
  input.key_down("KeyQ", "a", 0, false);  // French layout
  input.key_down("Numpad5", "5", 0, false);
  input.key_down("ShiftRight", "Shift", PAGE_SHIFT, false);

  // By place, each key counts at its own set-one row, an E0 key at its plain row (ArrowDown, 128 +
  // 80, at 80), and each Shift only at its own row.
  const auto place = by_place(input);
  EXPECT_EQ(place[72], 1);  // keypad 8
  EXPECT_EQ(place[80], 1);  // cursor down, by its E0 code
  EXPECT_EQ(place[16], 1);  // the place of Q
  EXPECT_EQ(place[30], 0);
  EXPECT_EQ(place[76], 1);  // keypad 5 has a place
  EXPECT_EQ(place[54], 1);
  EXPECT_EQ(place[42], 0);  // the left Shift alone is 42

  const auto layout = by_layout(input);
  EXPECT_EQ(layout[72], 1);
  EXPECT_EQ(layout[80], 1);
  EXPECT_EQ(layout[30], 1);  // the layout's A
  EXPECT_EQ(layout[16], 0);
  EXPECT_EQ(layout[76], 0);  // keypad 5 has no row in the layout table
  EXPECT_EQ(layout[42], 1);  // either Shift counts for both
  EXPECT_EQ(layout[54], 1);

  // A release names only the code. ArrowDown, still held, keeps its layout row.
  input.key_up("Numpad8");
  input.key_up("KeyQ");
  EXPECT_EQ(by_place(input)[72], 0);
  EXPECT_EQ(by_layout(input)[30], 0);
  EXPECT_EQ(by_layout(input)[80], 1);
}

TEST(PageInputTest, AReleaseLetsGoOfTheKeyThePressMade) {
  PageInput input;
  // The release carries no key value, yet layout row 30, chosen from the press's "a", clears along
  // with place row 16.
  input.key_down("KeyQ", "a", 0, false);  // French layout
  input.key_up("KeyQ");
  EXPECT_EQ(by_layout(input)[30], 0);
  EXPECT_EQ(by_place(input)[16], 0);
}

// A key still held when the page gets the focus back shows only in its
// auto-repeats, which count as held.
TEST(PageInputTest, AnAutoRepeatShowsTheKeyHeld) {
  PageInput input;
  // Focus is lost first, so no earlier press has marked the key. The auto-repeat alone sets row 80
  // in both samplings.
  input.focus(false);
  input.key_down("ArrowDown", "ArrowDown", 0, true);
  EXPECT_EQ(by_place(input)[80], 1);
  EXPECT_EQ(by_layout(input)[80], 1);
}

TEST(PageInputTest, LosingTheFocusLetsGoOfEveryKey) {
  PageInput input;
  input.key_down("ArrowUp", "ArrowUp", 0, false);
  input.key_down("Numpad2", "2", 0, false);
  // Draining the two presses leaves only the focus events in the queue.
  taken(input);
  input.focus(false);
  EXPECT_EQ(by_place(input), (std::array<std::uint8_t, 128>{}));
  EXPECT_EQ(by_layout(input), (std::array<std::uint8_t, 128>{}));
  input.focus(true);
  const auto events = taken(input);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, WindowEventKind::deactivated);
  EXPECT_EQ(events[1].kind, WindowEventKind::activated);
}

TEST(PageInputTest, CloseControlAndFullScreenChangesAreEvents) {
  PageInput input;
  // A close from the page and a full-screen change reuse the close request and the Alt+Enter
  // event, the latter as a first press.
  input.close_request();
  input.full_screen_changed();
  const auto events = taken(input);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, WindowEventKind::close_request);
  EXPECT_EQ(events[1].kind, WindowEventKind::alt_enter);
  EXPECT_FALSE(events[1].auto_repeat);
}

TEST(PageInputTest, AFullQueueDropsTheNewestAndForgettingEmptiesIt) {
  PageInput input;
  // Ten more requests are sent than there are slots. The surplus is dropped, so exactly
  // EVENT_SLOTS come out.
  for (std::size_t i = 0; i < PageInput::EVENT_SLOTS + 10; ++i) input.close_request();
  EXPECT_EQ(taken(input).size(), PageInput::EVENT_SLOTS);
  input.close_request();
  input.key_down("KeyA", "a", 0, false);
  // forget_waiting discards what is queued but the queue keeps working: the next press, b, is the
  // only event.
  input.forget_waiting();
  EXPECT_TRUE(taken(input).empty());
  input.key_down("KeyB", "b", 0, false);
  const auto events = taken(input);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, 'b');
}

// The page writes on the browser's main thread while the window thread
// reads: every event arrives once, in order.
TEST(PageInputTest, EventsCrossFromOneThreadToAnotherInOrder) {
  PageInput input;
  constexpr std::uint32_t COUNT = 20000;
  std::atomic<std::uint32_t> read{0};
  std::thread page([&] {
    for (std::uint32_t i = 0; i < COUNT; ++i) {
      // A queue read in time never fills; here the page waits for room.
      while (i - read.load() >= PageInput::EVENT_SLOTS) std::this_thread::yield();
      input.key_down("F1", "F1", (i % 3 == 0) ? PAGE_SHIFT : 0, false);
    }
  });
  std::uint32_t mismatches = 0;
  WindowEvent event{};
  while (read.load() < COUNT) {
    if (!input.take(event)) {
      std::this_thread::yield();
      continue;
    }
    // Events come out in push order, so the read-th event is press i = read. Every third press has
    // Shift, which turns F1's 0x3BFF into 0x54FF.
    const std::uint32_t expected = (read.load() % 3 == 0) ? 0x54FF : 0x3BFF;
    if (event.code != expected) ++mismatches;
    read.fetch_add(1);
  }
  page.join();
  EXPECT_EQ(mismatches, 0u);
  // After the join every press has been read exactly once, so nothing is left.
  EXPECT_FALSE(input.take(event));
}

}  // namespace
}  // namespace window
