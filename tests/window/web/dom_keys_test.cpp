/*
 * Checks three conversions of a browser key event: the set-one device code of a key's place (its
 * `code`), the key a layout names from `code` and `key` together, and the character a `key` value
 * types. Each case table runs in a loop that streams the input on failure, so a wrong row names
 * itself.
 */
#include "window/web/dom_keys.h"

#include <gtest/gtest.h>

namespace window {
namespace {

TEST(DomKeysTest, PlacesGiveTheirSetOneDeviceCodes) {
  struct Case {
    const char* code;
    int device_code;
  };
  // Codes above 127 add 128 to a plain code: ArrowUp, 128 + 72, shares its low part with Numpad8's
  // 72.
  const Case cases[] = {
      {"Escape", 1},        {"KeyQ", 16},          {"KeyA", 30},          {"ShiftLeft", 42},
      {"ShiftRight", 54},   {"Numpad8", 72},       {"Numpad2", 80},       {"NumpadSubtract", 74},
      {"Numpad5", 76},      {"F12", 88},           {"ArrowUp", 128 + 72}, {"ArrowDown", 128 + 80},
      {"NumpadEnter", 156}, {"ControlRight", 157}, {"MetaLeft", 219},     {"ContextMenu", 221},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(device_code_of_place(c.code), c.device_code) << c.code;
  }
  // A place with no set-one code, and the empty string, give no value rather than a code.
  EXPECT_FALSE(device_code_of_place("Fn").has_value());
  EXPECT_FALSE(device_code_of_place("").has_value());
}

TEST(DomKeysTest, TheLayoutNamesTheKeyAndTheKeypadStaysTheKeypad) {
  struct Case {
    const char* code;
    const char* key;
    Key expected;
  };
  // A named letter or digit follows the layout. A shifted character, a dead key or a letter
  // outside the table falls back to the place, and a keypad place stays a keypad key whatever its
  // value.
  const Case cases[] = {
      {"KeyQ", "a", Key::a},  // a French layout's A on the US layout's Q
      {"KeyA", "A", Key::a},  // with Shift or Caps Lock
      {"Digit1", "1", Key::digit_1},
      {"Digit1", "!", Key::digit_1},  // a shifted character by its place
      {"KeyE", "\xC3\xA9", Key::e},   // a letter the US layout lacks, by its place
      {"Slash", "-", Key::minus},
      {"ArrowUp", "ArrowUp", Key::up},
      {"Numpad8", "8", Key::keypad_8},        // Num Lock on
      {"Numpad8", "ArrowUp", Key::keypad_8},  // Num Lock off
      {"NumpadEnter", "Enter", Key::keypad_enter},
      {"Enter", "Enter", Key::enter},
      {"ShiftRight", "Shift", Key::right_shift},
      {"AltLeft", "Alt", Key::left_alt},
      {"ControlRight", "Control", Key::right_ctrl},
      {"MetaLeft", "Meta", Key::left_windows},
      {"Space", " ", Key::space},
      {"F10", "F10", Key::f10},
      {"KeyZ", "Dead", Key::z},
      {"Unknown", "Unidentified", Key::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(key_of_layout(c.code, c.key), c.expected) << c.code << " " << c.key;
  }
}

TEST(DomKeysTest, OnlyOneCharacterKeyValuesAreTyped) {
  EXPECT_EQ(typed_character("a"), U'a');
  EXPECT_EQ(typed_character(" "), U' ');
  // A multi-byte UTF-8 value gives one code point. A named key, an empty value, a cut-short
  // sequence or a control character gives none.
  EXPECT_EQ(typed_character("\xC3\xA9"), U'\u00E9');
  EXPECT_EQ(typed_character("\xE2\x82\xAC"), U'\u20AC');
  EXPECT_FALSE(typed_character("Enter").has_value());
  EXPECT_FALSE(typed_character("ArrowUp").has_value());
  EXPECT_FALSE(typed_character("").has_value());
  EXPECT_FALSE(typed_character("\xC3").has_value());  // cut short
  EXPECT_FALSE(typed_character("\x7F").has_value());
}

}  // namespace
}  // namespace window
