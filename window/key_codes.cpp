/*
 * Turns the window system's key presses and text into what the key queue holds. key_press_code
 * first folds the keypad digits into the cursor block when Num Lock is off. It then looks the key
 * up in SPECIAL_KEYS and picks the Alt, Ctrl, Shift or plain BIOS code, in that priority, through
 * display::special_key_code. Keys not in the table fall back to control_character.
 * text_to_code_page_437 walks UTF-8 one code point at a time with next_code_point and keeps only
 * the characters code page 437 has a byte for.
 */
#include "window/key_codes.h"

#include "display/key_queue.h"
#include "window/code_page_437.h"

namespace window {

namespace {

// BIOS extended codes of one key: plain (or with Shift), with Ctrl, with Alt.
struct ExtendedCodes {
  Key key;
  std::uint8_t plain;
  // For the cursor block this column equals plain, so Shift leaves their code unchanged.
  std::uint8_t shift;
  std::uint8_t ctrl;
  std::uint8_t alt;
};

// Searched front to back, and the first row whose key matches decides, so each key should appear
// once.
constexpr ExtendedCodes SPECIAL_KEYS[] = {
    {Key::f1, 0x3B, 0x54, 0x5E, 0x68},      {Key::f2, 0x3C, 0x55, 0x5F, 0x69},
    {Key::f3, 0x3D, 0x56, 0x60, 0x6A},      {Key::f4, 0x3E, 0x57, 0x61, 0x6B},
    {Key::f5, 0x3F, 0x58, 0x62, 0x6C},      {Key::f6, 0x40, 0x59, 0x63, 0x6D},
    {Key::f7, 0x41, 0x5A, 0x64, 0x6E},      {Key::f8, 0x42, 0x5B, 0x65, 0x6F},
    {Key::f9, 0x43, 0x5C, 0x66, 0x70},      {Key::f10, 0x44, 0x5D, 0x67, 0x71},
    {Key::f11, 0x85, 0x87, 0x89, 0x8B},     {Key::f12, 0x86, 0x88, 0x8A, 0x8C},
    {Key::home, 0x47, 0x47, 0x77, 0x97},    {Key::up, 0x48, 0x48, 0x8D, 0x98},
    {Key::page_up, 0x49, 0x49, 0x84, 0x99}, {Key::left, 0x4B, 0x4B, 0x73, 0x9B},
    {Key::right, 0x4D, 0x4D, 0x74, 0x9D},   {Key::end, 0x4F, 0x4F, 0x75, 0x9F},
    {Key::down, 0x50, 0x50, 0x91, 0xA0},    {Key::page_down, 0x51, 0x51, 0x76, 0xA1},
    {Key::insert, 0x52, 0x52, 0x92, 0xA2},  {Key::delete_key, 0x53, 0x53, 0x93, 0xA3},
};

// With Num Lock off the keypad's digits and point act as the cursor block.
Key keypad_as_cursor_key(Key key) {
  switch (key) {
    case Key::keypad_7:
      return Key::home;
    case Key::keypad_8:
      return Key::up;
    case Key::keypad_9:
      return Key::page_up;
    case Key::keypad_4:
      return Key::left;
    case Key::keypad_6:
      return Key::right;
    case Key::keypad_1:
      return Key::end;
    case Key::keypad_2:
      return Key::down;
    case Key::keypad_3:
      return Key::page_down;
    case Key::keypad_0:
      return Key::insert;
    case Key::keypad_period:
      return Key::delete_key;
    default:
      return key;
  }
}

std::optional<std::uint32_t> control_character(Key key, KeyModifiers modifiers) {
  switch (key) {
    // These four give their code whatever modifiers are held.
    case Key::enter:
    case Key::keypad_enter:
      return 13;
    case Key::backspace:
      return 8;
    case Key::tab:
      return 9;
    case Key::escape:
      return 27;
    default:
      break;
  }
  // With the letters' Key values in alphabetical order, Ctrl+A gives 1 and Ctrl+C gives 3 (c is
  // two past a), up to Ctrl+Z at 26. Ctrl+Alt+letter gives nothing.
  if (modifiers.ctrl && !modifiers.alt && key >= Key::a && key <= Key::z) {
    return static_cast<std::uint32_t>(key) - static_cast<std::uint32_t>(Key::a) + 1;
  }
  return std::nullopt;
}

// Decodes one UTF-8 character at text[i], advancing i; U+FFFD for a bad byte.
char32_t next_code_point(const unsigned char* text, std::size_t& i) {
  const unsigned char lead = text[i++];
  int extra = 0;
  char32_t code = 0;
  // ASCII passes through as its own code point.
  if (lead < 0x80) return lead;
  // Worked example: bytes C3 A9 give 0xC3 & 0x1F = 3, then (3 << 6) | (0xA9 & 0x3F) = 0xE9, which
  // is U+00E9.
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    // A stray continuation byte or an unknown lead byte is replaced, and i has already stepped
    // past it.
    return 0xFFFD;
  }
  for (; extra > 0; --extra) {
    // On failure i is left at the byte that broke the sequence, so the next call decodes that byte
    // afresh.
    if ((text[i] & 0xC0) != 0x80) return 0xFFFD;  // stops at the terminating zero too
    code = (code << 6) | (text[i++] & 0x3F);
  }
  return code;
}

}  // namespace

std::optional<std::uint32_t> key_press_code(Key key, KeyModifiers modifiers) {
  // Done before the lookup so that keypad 8 without Num Lock finds the row for up.
  if (!modifiers.num_lock) key = keypad_as_cursor_key(key);
  for (const ExtendedCodes& codes : SPECIAL_KEYS) {
    if (codes.key != key) continue;
    // Alt outranks Ctrl, which outranks Shift: F1 with Alt and Ctrl held gives the Alt code 0x68.
    if (modifiers.alt) return display::special_key_code(codes.alt);
    if (modifiers.ctrl) return display::special_key_code(codes.ctrl);
    if (modifiers.shift) return display::special_key_code(codes.shift);
    return display::special_key_code(codes.plain);
  }
  return control_character(key, modifiers);
}

std::string text_to_code_page_437(const char* utf8) {
  const auto* text = reinterpret_cast<const unsigned char*>(utf8);
  std::string bytes;
  for (std::size_t i = 0; text[i] != 0;) {
    // A character with no code page 437 byte gives an empty optional and is skipped. The loop ends
    // at the first zero byte, because next_code_point never advances past one.
    if (const auto byte = unicode_to_code_page_437(next_code_point(text, i))) bytes += char(*byte);
  }
  return bytes;
}

}  // namespace window
