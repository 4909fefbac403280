// Windows' virtual keys as the keyboard tables know them: the key of each key
// message, the virtual key of each key, and sampling held virtual keys into
// the key-state table by layout.
#include "window/win32/win32_keys.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <set>
#include <vector>

#include "window/scancodes.h"

namespace {

using window::Key;

// One key message: its virtual key, whether Windows marked it extended, and the key it must name,
// which is Key::none where it names no key.
struct MessageKeyCase {
  const char* name;
  int virtual_key;
  bool extended;
  Key key;
};

TEST(VirtualKeys, KeyMessagesNameTheirKeys) {
  // The extended bit alone tells keys apart that share a virtual key: cursor keys, Delete, Insert
  // and the right Ctrl and Alt are extended, while their keypad and left twins are not.
  const MessageKeyCase cases[] = {
      {"cursor up", VK_UP, true, Key::up},
      {"keypad 8, Num Lock off", VK_UP, false, Key::keypad_8},
      {"keypad 8, Num Lock on", VK_NUMPAD8, false, Key::keypad_8},
      {"cursor down", VK_DOWN, true, Key::down},
      {"keypad 2, Num Lock off", VK_DOWN, false, Key::keypad_2},
      {"Delete", VK_DELETE, true, Key::delete_key},
      {"keypad point, Num Lock off", VK_DELETE, false, Key::keypad_period},
      {"keypad point, Num Lock on", VK_DECIMAL, false, Key::keypad_period},
      {"Insert", VK_INSERT, true, Key::insert},
      {"keypad 0, Num Lock off", VK_INSERT, false, Key::keypad_0},
      {"keypad 5, Num Lock off", VK_CLEAR, false, Key::keypad_5},
      {"Enter", VK_RETURN, false, Key::enter},
      {"keypad Enter", VK_RETURN, true, Key::keypad_enter},
      {"Shift", VK_SHIFT, false, Key::left_shift},
      {"left Ctrl", VK_CONTROL, false, Key::left_ctrl},
      {"right Ctrl", VK_CONTROL, true, Key::right_ctrl},
      {"left Alt", VK_MENU, false, Key::left_alt},
      {"right Alt", VK_MENU, true, Key::right_alt},
      {"A", 'A', false, Key::a},
      {"Z", 'Z', false, Key::z},
      {"0", '0', false, Key::digit_0},
      {"9", '9', false, Key::digit_9},
      {"F1", VK_F1, false, Key::f1},
      {"F12", VK_F12, false, Key::f12},
      {"minus", VK_OEM_MINUS, false, Key::minus},
      {"keypad minus", VK_SUBTRACT, false, Key::keypad_minus},
      {"keypad slash", VK_DIVIDE, true, Key::keypad_divide},
      {"left Windows", VK_LWIN, true, Key::left_windows},
      {"menu", VK_APPS, true, Key::menu},
      {"mouse button", VK_LBUTTON, false, Key::none},
      {"F13", VK_F13, false, Key::none},
      {"no key", 0, false, Key::none},
  };
  for (const MessageKeyCase& c : cases) {
    EXPECT_EQ(window::key_of_virtual_key(c.virtual_key, c.extended), c.key) << c.name;
  }
}

// The keys a PC keyboard sends with the E0 prefix, which Windows marks as
// extended.
bool sent_extended(Key key) {
  switch (key) {
    case Key::home:
    case Key::up:
    case Key::page_up:
    case Key::left:
    case Key::right:
    case Key::end:
    case Key::down:
    case Key::page_down:
    case Key::insert:
    case Key::delete_key:
    case Key::keypad_enter:
    case Key::keypad_divide:
    case Key::right_ctrl:
    case Key::right_alt:
    case Key::left_windows:
    case Key::right_windows:
    case Key::menu:
      return true;
    default:
      return false;
  }
}

// Every key has a virtual key, and a key message with that virtual key (and
// the key's extended bit) names the key again.
TEST(VirtualKeys, EveryKeyComesBackFromItsVirtualKey) {
  // Starts at 1 and runs up to KEY_COUNT, checking each key in both directions.
  for (int i = 1; i < window::KEY_COUNT; ++i) {
    const Key key = static_cast<Key>(i);
    const int virtual_key = window::virtual_key_of(key);
    ASSERT_NE(virtual_key, 0) << "key " << i;
    // sent_extended supplies the bit a real key message would carry; without it a cursor key would
    // come back as its keypad twin.
    EXPECT_EQ(window::key_of_virtual_key(virtual_key, sent_extended(key)), key) << "key " << i;
  }
  EXPECT_EQ(window::virtual_key_of(Key::none), 0);
}

// Only the two Enter keys share a virtual key; the rest can be told apart by
// their held state.
TEST(VirtualKeys, KeysHaveVirtualKeysOfTheirOwn) {
  std::vector<int> virtual_keys;
  for (int i = 1; i < window::KEY_COUNT; ++i) {
    const Key key = static_cast<Key>(i);
    // Keypad Enter is left out because it shares VK_RETURN with Enter, which is checked below; all
    // the rest must differ.
    if (key != Key::keypad_enter) virtual_keys.push_back(window::virtual_key_of(key));
  }
  std::sort(virtual_keys.begin(), virtual_keys.end());
  // After sorting, adjacent_find stops at any two equal neighbours, so reaching end() means no
  // virtual key repeats.
  EXPECT_EQ(std::adjacent_find(virtual_keys.begin(), virtual_keys.end()), virtual_keys.end());
  EXPECT_EQ(window::virtual_key_of(Key::keypad_enter), VK_RETURN);
}

TEST(VirtualKeys, OnlyTheKeypadsDigitVirtualKeysTypeDigits) {
  for (int vk = VK_NUMPAD0; vk <= VK_NUMPAD9; ++vk) EXPECT_TRUE(window::is_keypad_digit(vk)) << vk;
  EXPECT_TRUE(window::is_keypad_digit(VK_DECIMAL));
  // Keypad keys with Num Lock off, the main keyboard's 8, and the keypad's plus and minus are not
  // keypad digits.
  for (const int vk : {VK_UP, VK_INSERT, VK_DELETE, VK_CLEAR, int{'8'}, VK_ADD, VK_SUBTRACT}) {
    EXPECT_FALSE(window::is_keypad_digit(vk)) << vk;
  }
}

// --- Sampling by layout ---

std::set<int>& held_now() {
  // A function-local static, so fake_held, a plain function, can read the keys each case holds.
  static std::set<int> held;
  return held;
}

// Stands in for the system's held-key query: a virtual key is held exactly when it is in
// held_now().
bool fake_held(int virtual_key) {
  return held_now().count(virtual_key) != 0;
}

struct SampleCase {
  const char* name;
  std::set<int> held;
  std::set<int> scancodes;
};

TEST(VirtualKeys, HeldVirtualKeysFillTheirRows) {
  // Keys that share a row fill it once. Either Shift fills both Shift rows, and keypad 5 and a
  // mouse button fill none.
  const SampleCase cases[] = {
      {"nothing held", {}, {}},
      {"cursor up", {VK_UP}, {72}},
      {"keypad 8 with Num Lock on", {VK_NUMPAD8}, {72}},
      {"cursor down and keypad 2", {VK_DOWN, VK_NUMPAD2}, {80}},
      {"left Shift counts as both", {VK_LSHIFT}, {42, 54}},
      {"right Shift counts as both", {VK_RSHIFT}, {42, 54}},
      {"right Ctrl", {VK_RCONTROL}, {29}},
      {"right Alt", {VK_RMENU}, {56}},
      {"Enter", {VK_RETURN}, {28}},
      {"keypad minus on the minus row", {VK_SUBTRACT}, {12}},
      {"keypad slash on the slash row", {VK_DIVIDE}, {53}},
      {"keypad 5 has no row", {VK_NUMPAD5}, {}},
      {"Q by its virtual key", {'Q'}, {16}},
      {"Windows and menu keys", {VK_LWIN, VK_RWIN, VK_APPS}, {125, 126, 127}},
      {"F11 and F12", {VK_F11, VK_F12}, {87, 88}},
      {"a mouse button is no key", {VK_LBUTTON}, {}},
  };
  for (const SampleCase& c : cases) {
    // Replaced for each case, so no key carries over from the case before.
    held_now() = c.held;
    std::array<std::uint8_t, 128> key_state;
    key_state.fill(1);  // every entry is written
    window::sample_virtual_keys(fake_held, key_state);
    std::set<int> found;
    for (int i = 0; i < 128; ++i) {
      // Any nonzero entry counts as held.
      if (key_state[i] != 0) found.insert(i);
    }
    EXPECT_EQ(found, c.scancodes) << c.name;
  }
  // Emptied so no later test sees keys left held.
  held_now().clear();
}

// Each of the scancode table's 86 rows is held through its first key's
// virtual key alone, and through its second key's.
TEST(VirtualKeys, EveryRowIsReachedThroughItsKeys) {
  // Each row names up to two keys, and the second is Key::none where the row has only one.
  for (const window::LayoutRow& row : window::scancode_table()) {
    for (const Key key : {row.first, row.second}) {
      if (key == Key::none) continue;
      held_now() = {window::virtual_key_of(key)};
      // Zero-filled, so the one entry expected to be 1 can only come from the sampled key.
      std::array<std::uint8_t, 128> key_state{};
      window::sample_virtual_keys(fake_held, key_state);
      EXPECT_EQ(key_state[row.scancode], 1) << "scancode " << row.scancode;
    }
  }
  held_now().clear();
}

}  // namespace
