/*
 * Checks the Windows console's key input: how each INPUT_RECORD becomes the key codes a press
 * queues, how console control events are answered, and how console_held_key checks a row of the
 * position table. key_event builds key records with a default state, repeat count and direction.
 * The ConsoleHeldKey fixture replaces the keyboard with a set of held virtual keys and records
 * each key asked about.
 */
#include "window/win32/console_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "display/key_queue.h"
#include "window/win32/win32_keys.h"

namespace {

using window::Key;
using Codes = std::vector<std::uint32_t>;

// By default the record is one key-down press with no control-key state. Fields not set stay zero
// from the value-initialised record.
INPUT_RECORD key_event(WORD virtual_key, wchar_t character, DWORD state = 0, WORD repeats = 1,
                       bool down = true) {
  INPUT_RECORD input{};
  input.EventType = KEY_EVENT;
  input.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  input.Event.KeyEvent.wRepeatCount = repeats;
  input.Event.KeyEvent.wVirtualKeyCode = virtual_key;
  input.Event.KeyEvent.uChar.UnicodeChar = character;
  input.Event.KeyEvent.dwControlKeyState = state;
  return input;
}

struct InputCase {
  const char* name;
  INPUT_RECORD input;
  Codes codes;
};

TEST(ConsoleKeyCodes, EachKeyEventGivesTheCodeItsKeyPressQueues) {
  const std::uint32_t up = display::special_key_code(0x48);
  const std::uint32_t down = display::special_key_code(0x50);
  // The repeat count multiplies the codes, and a key going up or a modifier alone gives none. A
  // character in the record wins over its control state: AltGr's @ stays @ though a Ctrl bit is
  // set. Without ENHANCED_KEY, the keypad's VK_UP gives the same code as the cursor key.
  const InputCase cases[] = {
      {"letter", key_event('A', L'a'), {'a'}},
      {"shifted letter", key_event('A', L'A', SHIFT_PRESSED), {'A'}},
      {"e acute in code page 437", key_event(VK_OEM_2, L'\u00e9'), {0x82}},
      {"character code page 437 lacks",
       key_event('E', L'\u20ac', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED),
       {}},
      {"AltGr character", key_event('Q', L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED), {'@'}},
      {"cursor up", key_event(VK_UP, 0, ENHANCED_KEY), {up}},
      {"keypad 8, Num Lock off", key_event(VK_UP, 0), {up}},
      {"keypad 8, Num Lock on", key_event(VK_NUMPAD8, L'8', NUMLOCK_ON), {'8'}},
      {"keypad 8 with Shift, Num Lock on", key_event(VK_UP, 0, NUMLOCK_ON | SHIFT_PRESSED), {up}},
      {"keypad 2, Num Lock off", key_event(VK_DOWN, 0), {down}},
      {"Ctrl+cursor up",
       key_event(VK_UP, 0, ENHANCED_KEY | LEFT_CTRL_PRESSED),
       {display::special_key_code(0x8D)}},
      {"Alt+F4, the close request",
       key_event(VK_F4, 0, LEFT_ALT_PRESSED),
       {display::KEY_CODE_CLOSE_REQUEST}},
      {"F1", key_event(VK_F1, 0), {display::special_key_code(0x3B)}},
      {"Enter", key_event(VK_RETURN, L'\r'), {13}},
      {"Escape", key_event(VK_ESCAPE, 27), {27}},
      {"Ctrl+A", key_event('A', 1, RIGHT_CTRL_PRESSED), {1}},
      {"Shift alone", key_event(VK_SHIFT, 0, SHIFT_PRESSED), {}},
      {"Ctrl alone", key_event(VK_CONTROL, 0, LEFT_CTRL_PRESSED), {}},
      {"key going up", key_event('A', L'a', 0, 1, false), {}},
      {"cursor up going up", key_event(VK_UP, 0, ENHANCED_KEY, 1, false), {}},
      {"repeated letter", key_event('X', L'x', 0, 3), {'x', 'x', 'x'}},
      {"repeated cursor down", key_event(VK_DOWN, 0, ENHANCED_KEY, 2), {down, down}},
  };
  for (const InputCase& c : cases) {
    EXPECT_EQ(window::key_codes_of_input(c.input), c.codes) << c.name;
  }
}

TEST(ConsoleKeyCodes, EventsOtherThanKeysGiveNothing) {
  for (const WORD type :
       {WORD{MOUSE_EVENT}, WORD{WINDOW_BUFFER_SIZE_EVENT}, WORD{MENU_EVENT}, WORD{FOCUS_EVENT}}) {
    INPUT_RECORD input{};
    input.EventType = type;
    // Records of the other types, with every other field zero, give an empty list.
    EXPECT_EQ(window::key_codes_of_input(input), Codes{}) << "event type " << type;
  }
}

TEST(ConsoleKeyCodes, TheSyntheticCloseRequestIsAnAltF4PressThatDecodesAs27647) {
  // The record built for the close request must pass through key_codes_of_input like a real press
  // and come out as 27647.
  const INPUT_RECORD request = window::close_request_input();
  EXPECT_EQ(request.EventType, KEY_EVENT);
  EXPECT_TRUE(request.Event.KeyEvent.bKeyDown);
  EXPECT_EQ(request.Event.KeyEvent.wVirtualKeyCode, VK_F4);
  EXPECT_EQ(window::key_codes_of_input(request), Codes{27647});
}

TEST(ConsoleControlEvents, CloseLogOffAndShutdownQueueTheCloseRequestInterruptsAreTheSystems) {
  struct Case {
    const char* name;
    DWORD event;
    bool handled;
  };
  // Ctrl+C and Ctrl+Break are left unhandled so the system's default runs. Only the three endings
  // both claim the event and queue the close request.
  const Case cases[] = {
      {"Ctrl+C", CTRL_C_EVENT, false},
      {"Ctrl+Break", CTRL_BREAK_EVENT, false},
      {"console closed", CTRL_CLOSE_EVENT, true},
      {"log-off", CTRL_LOGOFF_EVENT, true},
      {"shutdown", CTRL_SHUTDOWN_EVENT, true},
  };
  for (const Case& c : cases) {
    const window::ControlEventAnswer answer = window::answer_control_event(c.event);
    EXPECT_EQ(answer.handled, c.handled) << c.name;
    EXPECT_EQ(answer.queue_close_request, c.handled) << c.name;
  }
}

// The console form of the held-key check, over a fake keyboard: the keys in
// `held` are down, and every question asked is recorded.
class ConsoleHeldKey : public ::testing::Test {
 protected:
  // The callback records each virtual key asked about and answers from held_, so a test can check
  // which keys were consulted.
  int held_key(int scancode, bool in_front) {
    return window::console_held_key(scancode, in_front, [this](int virtual_key) {
      asked_.insert(virtual_key);
      return held_.count(virtual_key) > 0;
    });
  }
  // Holds a key by its Win32 virtual key, the form in which the callback is asked.
  void hold(Key key) { held_.insert(window::virtual_key_of(key)); }

  std::set<int> held_;
  std::set<int> asked_;
};

TEST_F(ConsoleHeldKey, EitherKeyOfTheRowCounts) {
  struct Case {
    const char* name;
    Key held;
    int scancode;
    int result;
  };
  // A row answers 1 when either of its keys is held: 72 covers cursor up and keypad 8, and 42 also
  // covers the right Shift.
  const Case cases[] = {
      {"cursor up", Key::up, 72, 1},
      {"keypad 8", Key::keypad_8, 72, 1},
      {"keypad 2", Key::keypad_2, 80, 1},
      {"cursor down", Key::down, 80, 1},
      {"cursor up, asked for down", Key::up, 80, 0},
      {"right Shift, left Shift's row", Key::right_shift, 42, 1},
      {"letter a", Key::a, 30, 1},
  };
  for (const Case& c : cases) {
    held_.clear();
    hold(c.held);
    EXPECT_EQ(held_key(c.scancode, true), c.result) << c.name;
  }
}

TEST_F(ConsoleHeldKey, NothingHeldGivesZero) {
  EXPECT_EQ(held_key(72, true), 0);
  // With nothing held, both keys of row 72 are asked, and no others.
  EXPECT_EQ(asked_, (std::set<int>{window::virtual_key_of(Key::up),
                                   window::virtual_key_of(Key::keypad_8)}));
}

TEST_F(ConsoleHeldKey, ConsoleBehindAnotherWindowGivesZeroWithoutAsking) {
  hold(Key::up);
  // Behind another window the answer is 0 before any key is asked.
  EXPECT_EQ(held_key(72, false), 0);
  EXPECT_TRUE(asked_.empty());
}

TEST_F(ConsoleHeldKey, ScancodesOutsideTheTableGiveZeroWithoutAsking) {
  hold(Key::up);
  hold(Key::escape);
  // Values outside 0 to 127 give 0 without a question, and so do rows 0 and 84. The minimum int is
  // written as -2147483647 - 1 because 2147483648 does not fit in int.
  for (const int scancode : {-1, 128, 1000, -2147483647 - 1, 0, 84}) {
    EXPECT_EQ(held_key(scancode, true), 0) << scancode;
  }
  EXPECT_TRUE(asked_.empty());
}

}  // namespace
