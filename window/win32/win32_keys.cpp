/*
 * Maps keys to Windows virtual keys and back, and samples held keys into the key-state table.
 * virtual_key_of derives a virtual key from runs of the enum, then from a table of named keys.
 * key_of_virtual_key first settles the keypad acting as cursor keys and the sideless modifiers,
 * then searches that forward mapping over every key.
 */
#include "window/win32/win32_keys.h"

#include <windows.h>

#include "window/scancodes.h"

namespace window {

namespace {

// One key paired with its virtual key, as both tables below hold them.
struct NamedVirtualKey {
  Key key;
  int virtual_key;
};

// The keys whose virtual keys do not follow from a run of the enum.
constexpr NamedVirtualKey NAMED_KEYS[] = {
    {Key::escape, VK_ESCAPE},
    {Key::minus, VK_OEM_MINUS},
    {Key::equals, VK_OEM_PLUS},
    {Key::backspace, VK_BACK},
    {Key::tab, VK_TAB},
    {Key::left_bracket, VK_OEM_4},
    {Key::right_bracket, VK_OEM_6},
    {Key::enter, VK_RETURN},
    {Key::semicolon, VK_OEM_1},
    {Key::quote, VK_OEM_7},
    {Key::backquote, VK_OEM_3},
    {Key::backslash, VK_OEM_5},
    {Key::comma, VK_OEM_COMMA},
    {Key::period, VK_OEM_PERIOD},
    {Key::slash, VK_OEM_2},
    {Key::space, VK_SPACE},
    {Key::left_shift, VK_LSHIFT},
    {Key::right_shift, VK_RSHIFT},
    {Key::left_ctrl, VK_LCONTROL},
    {Key::right_ctrl, VK_RCONTROL},
    {Key::left_alt, VK_LMENU},
    {Key::right_alt, VK_RMENU},
    {Key::left_windows, VK_LWIN},
    {Key::right_windows, VK_RWIN},
    {Key::menu, VK_APPS},
    {Key::caps_lock, VK_CAPITAL},
    {Key::num_lock, VK_NUMLOCK},
    {Key::scroll_lock, VK_SCROLL},
    {Key::home, VK_HOME},
    {Key::up, VK_UP},
    {Key::page_up, VK_PRIOR},
    {Key::left, VK_LEFT},
    {Key::right, VK_RIGHT},
    {Key::end, VK_END},
    {Key::down, VK_DOWN},
    {Key::page_down, VK_NEXT},
    {Key::insert, VK_INSERT},
    {Key::delete_key, VK_DELETE},
    {Key::keypad_period, VK_DECIMAL},
    {Key::keypad_enter, VK_RETURN},
    {Key::keypad_plus, VK_ADD},
    {Key::keypad_minus, VK_SUBTRACT},
    {Key::keypad_multiply, VK_MULTIPLY},
    {Key::keypad_divide, VK_DIVIDE},
};

// The keypad's keys as they arrive while acting as the cursor block: the
// cursor block's virtual keys without the extended-key bit.
constexpr NamedVirtualKey KEYPAD_AS_CURSOR[] = {
    {Key::keypad_0, VK_INSERT}, {Key::keypad_1, VK_END},         {Key::keypad_2, VK_DOWN},
    {Key::keypad_3, VK_NEXT},   {Key::keypad_4, VK_LEFT},        {Key::keypad_5, VK_CLEAR},
    {Key::keypad_6, VK_RIGHT},  {Key::keypad_7, VK_HOME},        {Key::keypad_8, VK_UP},
    {Key::keypad_9, VK_PRIOR},  {Key::keypad_period, VK_DELETE},
};

// The offset of key within the run of keys from first to last, or -1.
int offset_in(Key key, Key first, Key last) {
  // Relies on each run being declared in order in the enum; example: Key::c in the run a..z gives
  // 2, so virtual_key_of returns 'A' + 2.
  if (key < first || key > last) return -1;
  return static_cast<int>(key) - static_cast<int>(first);
}

}  // namespace

int virtual_key_of(Key key) {
  // Digit 0 stands outside the digit_1..digit_9 run, so it is checked on its own.
  if (key == Key::digit_0) return '0';
  if (const int i = offset_in(key, Key::digit_1, Key::digit_9); i >= 0) return '1' + i;
  if (const int i = offset_in(key, Key::a, Key::z); i >= 0) return 'A' + i;
  if (const int i = offset_in(key, Key::f1, Key::f12); i >= 0) return VK_F1 + i;
  if (const int i = offset_in(key, Key::keypad_0, Key::keypad_9); i >= 0) return VK_NUMPAD0 + i;
  for (const NamedVirtualKey& named : NAMED_KEYS) {
    if (named.key == key) return named.virtual_key;
  }
  return 0;
}

Key key_of_virtual_key(int virtual_key, bool extended) {
  if (!extended) {
    // Checked only without the extended bit: the separate cursor block sends the same virtual keys
    // with the bit set and falls through to the search below.
    for (const NamedVirtualKey& keypad : KEYPAD_AS_CURSOR) {
      if (keypad.virtual_key == virtual_key) return keypad.key;
    }
  }
  // Key messages name Shift, Ctrl and Alt without their side; the right
  // Ctrl and Alt carry the extended-key bit.
  switch (virtual_key) {
    case VK_RETURN:
      return extended ? Key::keypad_enter : Key::enter;
    case VK_SHIFT:
      return Key::left_shift;
    case VK_CONTROL:
      return extended ? Key::right_ctrl : Key::left_ctrl;
    case VK_MENU:
      return extended ? Key::right_alt : Key::left_alt;
    default:
      break;
  }
  // Virtual key 0 would match any key whose virtual_key_of is 0, so it maps to none directly.
  if (virtual_key == 0) return Key::none;
  // The first key in enum order whose virtual key matches wins; VK_RETURN, shared by both Enter
  // keys, is settled above.
  for (int i = 1; i < KEY_COUNT; ++i) {
    const Key key = static_cast<Key>(i);
    if (virtual_key_of(key) == virtual_key) return key;
  }
  return Key::none;
}

bool is_keypad_digit(int virtual_key) {
  return (virtual_key >= VK_NUMPAD0 && virtual_key <= VK_NUMPAD9) || virtual_key == VK_DECIMAL;
}

void sample_virtual_keys(bool (*held)(int virtual_key), std::array<std::uint8_t, 128>& key_state) {
  KeysDown keys_down{};
  for (int i = 1; i < KEY_COUNT; ++i) {
    // Both Enter keys read VK_RETURN, so holding either marks both as held.
    keys_down[static_cast<std::size_t>(i)] = held(virtual_key_of(static_cast<Key>(i))) ? 1 : 0;
  }
  sample_by_layout(keys_down, key_state);
}

void sample_held_virtual_keys(std::array<std::uint8_t, 128>& key_state) {
  // Bit 15 of GetAsyncKeyState is set while the key is down at the moment of the call.
  sample_virtual_keys([](int virtual_key) { return (GetAsyncKeyState(virtual_key) & 0x8000) != 0; },
                      key_state);
}

}  // namespace window
