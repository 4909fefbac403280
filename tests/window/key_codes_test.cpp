// The codes key presses queue, named by the keys themselves: BIOS extended
// codes for special keys with each modifier, the keypad as the cursor block
// without Num Lock, control characters.
#include "window/key_codes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using window::Key;
using window::KeyModifiers;
using Code = std::optional<std::uint32_t>;

// Puts the BIOS code in the byte above a low byte of 0xFF; for example, 0x48 gives 0x48FF.
Code special(std::uint32_t bios) {
  return (bios << 8) | 0xFF;
}

TEST(KeyPressCode, SpecialKeysGiveTheirBiosCodeForEachModifier) {
  EXPECT_EQ(window::key_press_code(Key::up, {}), special(0x48));
  // Shift leaves the up key's code unchanged, while ctrl and alt each give a code of their own.
  EXPECT_EQ(window::key_press_code(Key::up, {.shift = true}), special(0x48));
  EXPECT_EQ(window::key_press_code(Key::up, {.ctrl = true}), special(0x8D));
  EXPECT_EQ(window::key_press_code(Key::up, {.alt = true}), special(0x98));
  EXPECT_EQ(window::key_press_code(Key::f1, {.shift = true}), special(0x54));
  EXPECT_EQ(window::key_press_code(Key::f12, {.ctrl = true}), special(0x8A));
  // 27647 is 0x6BFF, the same as special(0x6B), written in decimal.
  EXPECT_EQ(window::key_press_code(Key::f4, {.alt = true}), Code{27647});  // the close request
}

TEST(KeyPressCode, KeypadIsTheCursorBlockWithoutNumLock) {
  EXPECT_EQ(window::key_press_code(Key::keypad_8, {}), special(0x48));
  EXPECT_EQ(window::key_press_code(Key::keypad_period, {}), special(0x53));
  // With Num Lock on, keypad_8 gives no cursor code. keypad_5 has no cursor-block meaning, so it
  // gives none either.
  EXPECT_EQ(window::key_press_code(Key::keypad_8, {.num_lock = true}), std::nullopt);
  EXPECT_EQ(window::key_press_code(Key::keypad_5, {}), std::nullopt);
}

TEST(KeyPressCode, ControlKeysGiveTheirCharacterAndOthersNothing) {
  EXPECT_EQ(window::key_press_code(Key::enter, {}), Code{13});
  // keypad_enter gives 13 even with Num Lock on.
  EXPECT_EQ(window::key_press_code(Key::keypad_enter, {.num_lock = true}), Code{13});
  EXPECT_EQ(window::key_press_code(Key::backspace, {}), Code{8});
  EXPECT_EQ(window::key_press_code(Key::tab, {}), Code{9});
  EXPECT_EQ(window::key_press_code(Key::escape, {}), Code{27});
  // Ctrl with a letter gives the letter's place in the alphabet: a is 1 and z is 26. Adding alt
  // gives nothing.
  EXPECT_EQ(window::key_press_code(Key::a, {.ctrl = true}), Code{1});
  EXPECT_EQ(window::key_press_code(Key::z, {.ctrl = true}), Code{26});
  EXPECT_EQ(window::key_press_code(Key::z, {.ctrl = true, .alt = true}), std::nullopt);
  for (const Key key :
       {Key::a, Key::left_shift, Key::left_alt, Key::caps_lock, Key::space, Key::menu, Key::none}) {
    // The key is printed as an int to show which one gave a code.
    EXPECT_EQ(window::key_press_code(key, {}), std::nullopt) << static_cast<int>(key);
  }
}

}  // namespace
