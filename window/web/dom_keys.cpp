/*
 * Translates a browser key press, given by its place on the keyboard and by what the layout made
 * of it, into the keyboard device's set-1 code and the program's Key. One table pairs each place
 * name with a device code and a US-layout key; place_of searches it for both device_code_of_place
 * and key_of_place. key_of_layout tries its rules in a fixed order: keypad and modifier keys by
 * place, then named keys by name, then a single US-layout character by that character, and last
 * the place. single_code_point accepts only one-character values, so multi-character names such as
 * "Enter" never count as typed characters.
 */
#include "window/web/dom_keys.h"

#include <array>

namespace window {

namespace {

// One place on the keyboard: its code name, its device code, and the key a US layout puts there.
struct Place {
  std::string_view code;
  int device_code;
  Key key;
};

// Adding 128 keeps the E0-prefixed codes apart from the plain codes, which are all below 0x80
// here: Enter is 0x1C = 28, while NumpadEnter is 128 + 0x1C = 156.
constexpr int E0 = 128;  // sent under the E0 prefix

// Searched front to back, so the first matching name wins. MetaLeft and OSLeft share one device
// code and key, so either name gives the same result. IntlBackslash has a device code but
// Key::none.
constexpr Place PLACES[] = {
    {"Escape", 0x01, Key::escape},
    {"Digit1", 0x02, Key::digit_1},
    {"Digit2", 0x03, Key::digit_2},
    {"Digit3", 0x04, Key::digit_3},
    {"Digit4", 0x05, Key::digit_4},
    {"Digit5", 0x06, Key::digit_5},
    {"Digit6", 0x07, Key::digit_6},
    {"Digit7", 0x08, Key::digit_7},
    {"Digit8", 0x09, Key::digit_8},
    {"Digit9", 0x0A, Key::digit_9},
    {"Digit0", 0x0B, Key::digit_0},
    {"Minus", 0x0C, Key::minus},
    {"Equal", 0x0D, Key::equals},
    {"Backspace", 0x0E, Key::backspace},
    {"Tab", 0x0F, Key::tab},
    {"KeyQ", 0x10, Key::q},
    {"KeyW", 0x11, Key::w},
    {"KeyE", 0x12, Key::e},
    {"KeyR", 0x13, Key::r},
    {"KeyT", 0x14, Key::t},
    {"KeyY", 0x15, Key::y},
    {"KeyU", 0x16, Key::u},
    {"KeyI", 0x17, Key::i},
    {"KeyO", 0x18, Key::o},
    {"KeyP", 0x19, Key::p},
    {"BracketLeft", 0x1A, Key::left_bracket},
    {"BracketRight", 0x1B, Key::right_bracket},
    {"Enter", 0x1C, Key::enter},
    {"ControlLeft", 0x1D, Key::left_ctrl},
    {"KeyA", 0x1E, Key::a},
    {"KeyS", 0x1F, Key::s},
    {"KeyD", 0x20, Key::d},
    {"KeyF", 0x21, Key::f},
    {"KeyG", 0x22, Key::g},
    {"KeyH", 0x23, Key::h},
    {"KeyJ", 0x24, Key::j},
    {"KeyK", 0x25, Key::k},
    {"KeyL", 0x26, Key::l},
    {"Semicolon", 0x27, Key::semicolon},
    {"Quote", 0x28, Key::quote},
    {"Backquote", 0x29, Key::backquote},
    {"ShiftLeft", 0x2A, Key::left_shift},
    {"Backslash", 0x2B, Key::backslash},
    {"KeyZ", 0x2C, Key::z},
    {"KeyX", 0x2D, Key::x},
    {"KeyC", 0x2E, Key::c},
    {"KeyV", 0x2F, Key::v},
    {"KeyB", 0x30, Key::b},
    {"KeyN", 0x31, Key::n},
    {"KeyM", 0x32, Key::m},
    {"Comma", 0x33, Key::comma},
    {"Period", 0x34, Key::period},
    {"Slash", 0x35, Key::slash},
    {"ShiftRight", 0x36, Key::right_shift},
    {"NumpadMultiply", 0x37, Key::keypad_multiply},
    {"AltLeft", 0x38, Key::left_alt},
    {"Space", 0x39, Key::space},
    {"CapsLock", 0x3A, Key::caps_lock},
    {"F1", 0x3B, Key::f1},
    {"F2", 0x3C, Key::f2},
    {"F3", 0x3D, Key::f3},
    {"F4", 0x3E, Key::f4},
    {"F5", 0x3F, Key::f5},
    {"F6", 0x40, Key::f6},
    {"F7", 0x41, Key::f7},
    {"F8", 0x42, Key::f8},
    {"F9", 0x43, Key::f9},
    {"F10", 0x44, Key::f10},
    {"NumLock", 0x45, Key::num_lock},
    {"ScrollLock", 0x46, Key::scroll_lock},
    {"Numpad7", 0x47, Key::keypad_7},
    {"Numpad8", 0x48, Key::keypad_8},
    {"Numpad9", 0x49, Key::keypad_9},
    {"NumpadSubtract", 0x4A, Key::keypad_minus},
    {"Numpad4", 0x4B, Key::keypad_4},
    {"Numpad5", 0x4C, Key::keypad_5},
    {"Numpad6", 0x4D, Key::keypad_6},
    {"NumpadAdd", 0x4E, Key::keypad_plus},
    {"Numpad1", 0x4F, Key::keypad_1},
    {"Numpad2", 0x50, Key::keypad_2},
    {"Numpad3", 0x51, Key::keypad_3},
    {"Numpad0", 0x52, Key::keypad_0},
    {"NumpadDecimal", 0x53, Key::keypad_period},
    {"IntlBackslash", 0x56, Key::none},
    {"F11", 0x57, Key::f11},
    {"F12", 0x58, Key::f12},
    {"NumpadEnter", E0 + 0x1C, Key::keypad_enter},
    {"ControlRight", E0 + 0x1D, Key::right_ctrl},
    {"NumpadDivide", E0 + 0x35, Key::keypad_divide},
    {"AltRight", E0 + 0x38, Key::right_alt},
    {"Home", E0 + 0x47, Key::home},
    {"ArrowUp", E0 + 0x48, Key::up},
    {"PageUp", E0 + 0x49, Key::page_up},
    {"ArrowLeft", E0 + 0x4B, Key::left},
    {"ArrowRight", E0 + 0x4D, Key::right},
    {"End", E0 + 0x4F, Key::end},
    {"ArrowDown", E0 + 0x50, Key::down},
    {"PageDown", E0 + 0x51, Key::page_down},
    {"Insert", E0 + 0x52, Key::insert},
    {"Delete", E0 + 0x53, Key::delete_key},
    {"MetaLeft", E0 + 0x5B, Key::left_windows},
    {"MetaRight", E0 + 0x5C, Key::right_windows},
    {"OSLeft", E0 + 0x5B, Key::left_windows},  // older browsers' names of the two
    {"OSRight", E0 + 0x5C, Key::right_windows},
    {"ContextMenu", E0 + 0x5D, Key::menu},
};

// Linear scan of PLACES; nullptr for any name not in the table.
const Place* place_of(std::string_view code) {
  for (const Place& place : PLACES) {
    if (place.code == code) return &place;
  }
  return nullptr;
}

// Named keys whose name alone says which key it is.
struct NamedKey {
  std::string_view name;
  Key key;
};

// Key values that name a single key on any layout; " " is the value the Space key reports.
constexpr NamedKey NAMED_KEYS[] = {
    {"Escape", Key::escape},
    {"Backspace", Key::backspace},
    {"Tab", Key::tab},
    {"Enter", Key::enter},
    {"CapsLock", Key::caps_lock},
    {"NumLock", Key::num_lock},
    {"ScrollLock", Key::scroll_lock},
    {"F1", Key::f1},
    {"F2", Key::f2},
    {"F3", Key::f3},
    {"F4", Key::f4},
    {"F5", Key::f5},
    {"F6", Key::f6},
    {"F7", Key::f7},
    {"F8", Key::f8},
    {"F9", Key::f9},
    {"F10", Key::f10},
    {"F11", Key::f11},
    {"F12", Key::f12},
    {"Home", Key::home},
    {"ArrowUp", Key::up},
    {"PageUp", Key::page_up},
    {"ArrowLeft", Key::left},
    {"ArrowRight", Key::right},
    {"End", Key::end},
    {"ArrowDown", Key::down},
    {"PageDown", Key::page_down},
    {"Insert", Key::insert},
    {"Delete", Key::delete_key},
    {"ContextMenu", Key::menu},
    {" ", Key::space},
};

// The US layout's unshifted characters.
constexpr std::string_view DIGITS = "1234567890";
// Index i of PUNCTUATION pairs with PUNCTUATION_KEYS[i], 11 entries each, so the two must change
// together.
constexpr std::string_view PUNCTUATION = "-=[];'`\\,./";
constexpr Key PUNCTUATION_KEYS[] = {Key::minus,         Key::equals,    Key::left_bracket,
                                    Key::right_bracket, Key::semicolon, Key::quote,
                                    Key::backquote,     Key::backslash, Key::comma,
                                    Key::period,        Key::slash};

// Letters count on Key::a to Key::z being consecutive: 'Q' folds to 'q', giving Key::a + 16.
// Digits count on digit_1 to digit_0 being consecutive: '0' is at index 9 of DIGITS, giving
// digit_1 + 9. A shifted character such as '!' gives Key::none.
Key key_of_character(char32_t character) {
  if (character >= 'A' && character <= 'Z') character += 'a' - 'A';  // Shift or Caps Lock
  if (character >= 'a' && character <= 'z') {
    return static_cast<Key>(static_cast<int>(Key::a) + static_cast<int>(character - 'a'));
  }
  // Stops code points above ASCII before the narrowing to char, which would otherwise wrap them
  // onto unrelated ASCII bytes.
  if (character > 127) return Key::none;
  const char ascii = static_cast<char>(character);
  if (const std::size_t at = DIGITS.find(ascii); at != std::string_view::npos) {
    return static_cast<Key>(static_cast<int>(Key::digit_1) + static_cast<int>(at));
  }
  if (const std::size_t at = PUNCTUATION.find(ascii); at != std::string_view::npos) {
    return PUNCTUATION_KEYS[at];
  }
  return Key::none;
}

bool is_modifier_name(std::string_view key) {
  return key == "Shift" || key == "Control" || key == "Alt" || key == "AltGraph" || key == "Meta" ||
         key == "OS";
}

// Decodes a string that holds exactly one UTF-8 character.
std::optional<char32_t> single_code_point(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  char32_t code = lead;
  // The lead byte sets the length and its payload bits: F0–F7 gives four bytes and 3 bits, E0–EF
  // three bytes and 4 bits, C0–DF two bytes and 5 bits. A lone 80–BF continuation byte is refused.
  if (lead >= 0xF0 && lead < 0xF8) {
    length = 4;
    code = lead & 0x07;
  } else if (lead >= 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0x80) {
    return std::nullopt;
  }
  // The whole value must be exactly one character, so "ab" is refused: its lead 'a' gives length
  // 1, but the size is 2.
  if (text.size() != length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    // Each following byte must match 10xxxxxx. For "é" (C3 A9), the lead gives 0x03, and (0x03 <<
    // 6) | 0x29 = 0xE9.
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  return code;
}

}  // namespace

// Nothing for names not in PLACES.
std::optional<int> device_code_of_place(std::string_view code) {
  const Place* place = place_of(code);
  if (place == nullptr) return std::nullopt;
  return place->device_code;
}

// Key::none for unlisted names and for IntlBackslash.
Key key_of_place(std::string_view code) {
  const Place* place = place_of(code);
  return place == nullptr ? Key::none : place->key;
}

// The order of the rules decides the result. With code "KeyQ" and key "a" (another layout), no
// named key matches, and 'a' gives Key::a. With code "Digit1" and key "!", key_of_character gives
// none, so the place gives digit_1.
Key key_of_layout(std::string_view code, std::string_view key) {
  // The keypad's keys stay keypad keys whatever Num Lock makes of them, and
  // a modifier's name does not say which side it is on.
  if (code.starts_with("Numpad") || is_modifier_name(key)) return key_of_place(code);
  if (key == "Enter" && code == "NumpadEnter") return Key::keypad_enter;
  for (const NamedKey& named : NAMED_KEYS) {
    if (named.name == key) return named.key;
  }
  if (const auto character = single_code_point(key)) {
    if (const Key typed = key_of_character(*character); typed != Key::none) return typed;
  }
  return key_of_place(code);
}

// Named keys fail the one-character test. Control characters below 0x20 and DEL 0x7F are refused,
// while Space's " " gives 0x20.
std::optional<char32_t> typed_character(std::string_view key) {
  const auto character = single_code_point(key);
  if (!character || *character < 0x20 || *character == 0x7F) return std::nullopt;
  return character;
}

}  // namespace window
