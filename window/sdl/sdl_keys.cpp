/*
 * Bridges SDL's keyboard to the program's scancodes and Key names. make_position_table gives, for
 * each set-1 code 0 to 127, the SDL scancode of the plain key and of its E0 key.
 * sample_sdl_by_position reads SDL's keyboard array through that table into a 256-entry device
 * array for sample_by_position. KEYS maps SDL keycodes to Key. sample_sdl_by_layout names each
 * held scancode through key_of and then key_of_keycode for sample_by_layout, and
 * sdl_key_press_code uses the same lookup for typed keys with their modifiers.
 */
#include "window/sdl/sdl_keys.h"

namespace window {

namespace {

constexpr std::array<PositionRow, 128> make_position_table() {
  // Value-initialised, so every code left unset has both halves equal to 0, which is
  // SDL_SCANCODE_UNKNOWN; the sampler reads that as up.
  std::array<PositionRow, 128> t{};
  const auto set = [&t](int code, SDL_Scancode plain,
                        SDL_Scancode extended = SDL_SCANCODE_UNKNOWN) {
    t[code] = {plain, extended};
  };
  set(1, SDL_SCANCODE_ESCAPE);
  // Set-1 codes 2 to 10 are the digits 1 to 9, which relies on SDL_SCANCODE_1 to SDL_SCANCODE_9
  // being consecutive.
  for (int i = 0; i < 9; ++i) set(2 + i, static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i));
  set(11, SDL_SCANCODE_0);
  set(12, SDL_SCANCODE_MINUS);
  set(13, SDL_SCANCODE_EQUALS);
  set(14, SDL_SCANCODE_BACKSPACE);
  set(15, SDL_SCANCODE_TAB);
  set(16, SDL_SCANCODE_Q, SDL_SCANCODE_AUDIOPREV);
  set(17, SDL_SCANCODE_W);
  set(18, SDL_SCANCODE_E);
  set(19, SDL_SCANCODE_R);
  set(20, SDL_SCANCODE_T);
  set(21, SDL_SCANCODE_Y);
  set(22, SDL_SCANCODE_U);
  set(23, SDL_SCANCODE_I);
  set(24, SDL_SCANCODE_O);
  set(25, SDL_SCANCODE_P, SDL_SCANCODE_AUDIONEXT);
  set(26, SDL_SCANCODE_LEFTBRACKET);
  set(27, SDL_SCANCODE_RIGHTBRACKET);
  set(28, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER);
  set(29, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
  set(30, SDL_SCANCODE_A);
  set(31, SDL_SCANCODE_S);
  set(32, SDL_SCANCODE_D, SDL_SCANCODE_MUTE);
  set(33, SDL_SCANCODE_F, SDL_SCANCODE_CALCULATOR);
  set(34, SDL_SCANCODE_G, SDL_SCANCODE_AUDIOPLAY);
  set(35, SDL_SCANCODE_H);
  set(36, SDL_SCANCODE_J, SDL_SCANCODE_AUDIOSTOP);
  set(37, SDL_SCANCODE_K);
  set(38, SDL_SCANCODE_L);
  set(39, SDL_SCANCODE_SEMICOLON);
  set(40, SDL_SCANCODE_APOSTROPHE);
  set(41, SDL_SCANCODE_GRAVE);
  set(42, SDL_SCANCODE_LSHIFT);
  set(43, SDL_SCANCODE_BACKSLASH);
  set(44, SDL_SCANCODE_Z);
  set(45, SDL_SCANCODE_X);
  set(46, SDL_SCANCODE_C, SDL_SCANCODE_VOLUMEDOWN);
  set(47, SDL_SCANCODE_V);
  set(48, SDL_SCANCODE_B, SDL_SCANCODE_VOLUMEUP);
  set(49, SDL_SCANCODE_N);
  set(50, SDL_SCANCODE_M, SDL_SCANCODE_AC_HOME);
  set(51, SDL_SCANCODE_COMMA);
  set(52, SDL_SCANCODE_PERIOD);
  set(53, SDL_SCANCODE_SLASH, SDL_SCANCODE_KP_DIVIDE);
  set(54, SDL_SCANCODE_RSHIFT);
  set(55, SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_PRINTSCREEN);
  set(56, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT);
  set(57, SDL_SCANCODE_SPACE);
  set(58, SDL_SCANCODE_CAPSLOCK);
  // F1 to F10 run 59 to 68 in both numberings; F11 and F12 sit apart at 87 and 88.
  for (int i = 0; i < 10; ++i) set(59 + i, static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i));
  set(69, SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_PAUSE);
  set(70, SDL_SCANCODE_SCROLLLOCK);
  set(71, SDL_SCANCODE_KP_7, SDL_SCANCODE_HOME);
  set(72, SDL_SCANCODE_KP_8, SDL_SCANCODE_UP);
  set(73, SDL_SCANCODE_KP_9, SDL_SCANCODE_PAGEUP);
  set(74, SDL_SCANCODE_KP_MINUS);
  set(75, SDL_SCANCODE_KP_4, SDL_SCANCODE_LEFT);
  set(76, SDL_SCANCODE_KP_5);
  set(77, SDL_SCANCODE_KP_6, SDL_SCANCODE_RIGHT);
  set(78, SDL_SCANCODE_KP_PLUS);
  set(79, SDL_SCANCODE_KP_1, SDL_SCANCODE_END);
  set(80, SDL_SCANCODE_KP_2, SDL_SCANCODE_DOWN);
  set(81, SDL_SCANCODE_KP_3, SDL_SCANCODE_PAGEDOWN);
  set(82, SDL_SCANCODE_KP_0, SDL_SCANCODE_INSERT);
  set(83, SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_DELETE);
  set(84, SDL_SCANCODE_SYSREQ);
  set(86, SDL_SCANCODE_NONUSBACKSLASH);
  set(87, SDL_SCANCODE_F11);
  set(88, SDL_SCANCODE_F12);
  set(91, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_LGUI);
  set(92, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_RGUI);
  set(93, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_APPLICATION);
  set(94, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_POWER);
  set(95, SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_SLEEP);
  set(100, SDL_SCANCODE_F13);
  set(101, SDL_SCANCODE_F14);
  set(102, SDL_SCANCODE_F15);
  set(112, SDL_SCANCODE_INTERNATIONAL2);
  set(115, SDL_SCANCODE_INTERNATIONAL1);
  set(121, SDL_SCANCODE_INTERNATIONAL4);
  set(123, SDL_SCANCODE_INTERNATIONAL5);
  set(125, SDL_SCANCODE_INTERNATIONAL3);
  // Codes never set, such as 0, 85 and 89, keep both halves unknown and so always read as up.
  return t;
}

struct NamedKey {
  SDL_Keycode keycode;
  Key key;
};

// Searched from first to last. SDL keycodes absent here, such as SDLK_PAUSE or SDLK_F13, map to
// Key::none, so both layout sampling and key presses ignore them.
constexpr NamedKey KEYS[] = {
    {SDLK_ESCAPE, Key::escape},
    {SDLK_MINUS, Key::minus},
    {SDLK_KP_MINUS, Key::keypad_minus},
    {SDLK_EQUALS, Key::equals},
    {SDLK_BACKSPACE, Key::backspace},
    {SDLK_TAB, Key::tab},
    {SDLK_LEFTBRACKET, Key::left_bracket},
    {SDLK_RIGHTBRACKET, Key::right_bracket},
    {SDLK_RETURN, Key::enter},
    {SDLK_KP_ENTER, Key::keypad_enter},
    {SDLK_LCTRL, Key::left_ctrl},
    {SDLK_RCTRL, Key::right_ctrl},
    {SDLK_SEMICOLON, Key::semicolon},
    {SDLK_QUOTE, Key::quote},
    {SDLK_BACKQUOTE, Key::backquote},
    {SDLK_LSHIFT, Key::left_shift},
    {SDLK_RSHIFT, Key::right_shift},
    {SDLK_BACKSLASH, Key::backslash},
    {SDLK_COMMA, Key::comma},
    {SDLK_PERIOD, Key::period},
    {SDLK_SLASH, Key::slash},
    {SDLK_KP_DIVIDE, Key::keypad_divide},
    {SDLK_KP_MULTIPLY, Key::keypad_multiply},
    {SDLK_LALT, Key::left_alt},
    {SDLK_RALT, Key::right_alt},
    {SDLK_SPACE, Key::space},
    {SDLK_CAPSLOCK, Key::caps_lock},
    {SDLK_NUMLOCKCLEAR, Key::num_lock},
    {SDLK_SCROLLLOCK, Key::scroll_lock},
    {SDLK_HOME, Key::home},
    {SDLK_UP, Key::up},
    {SDLK_PAGEUP, Key::page_up},
    {SDLK_LEFT, Key::left},
    {SDLK_RIGHT, Key::right},
    {SDLK_KP_PLUS, Key::keypad_plus},
    {SDLK_END, Key::end},
    {SDLK_DOWN, Key::down},
    {SDLK_PAGEDOWN, Key::page_down},
    {SDLK_INSERT, Key::insert},
    {SDLK_DELETE, Key::delete_key},
    {SDLK_KP_PERIOD, Key::keypad_period},
    {SDLK_LGUI, Key::left_windows},
    {SDLK_RGUI, Key::right_windows},
    {SDLK_APPLICATION, Key::menu},
    {SDLK_0, Key::digit_0},
    {SDLK_KP_0, Key::keypad_0},
    {SDLK_1, Key::digit_1},
    {SDLK_KP_1, Key::keypad_1},
    {SDLK_2, Key::digit_2},
    {SDLK_KP_2, Key::keypad_2},
    {SDLK_3, Key::digit_3},
    {SDLK_KP_3, Key::keypad_3},
    {SDLK_4, Key::digit_4},
    {SDLK_KP_4, Key::keypad_4},
    {SDLK_5, Key::digit_5},
    {SDLK_KP_5, Key::keypad_5},
    {SDLK_6, Key::digit_6},
    {SDLK_KP_6, Key::keypad_6},
    {SDLK_7, Key::digit_7},
    {SDLK_KP_7, Key::keypad_7},
    {SDLK_8, Key::digit_8},
    {SDLK_KP_8, Key::keypad_8},
    {SDLK_9, Key::digit_9},
    {SDLK_KP_9, Key::keypad_9},
    {SDLK_F1, Key::f1},
    {SDLK_F2, Key::f2},
    {SDLK_F3, Key::f3},
    {SDLK_F4, Key::f4},
    {SDLK_F5, Key::f5},
    {SDLK_F6, Key::f6},
    {SDLK_F7, Key::f7},
    {SDLK_F8, Key::f8},
    {SDLK_F9, Key::f9},
    {SDLK_F10, Key::f10},
    {SDLK_F11, Key::f11},
    {SDLK_F12, Key::f12},
    {SDLK_a, Key::a},
    {SDLK_b, Key::b},
    {SDLK_c, Key::c},
    {SDLK_d, Key::d},
    {SDLK_e, Key::e},
    {SDLK_f, Key::f},
    {SDLK_g, Key::g},
    {SDLK_h, Key::h},
    {SDLK_i, Key::i},
    {SDLK_j, Key::j},
    {SDLK_k, Key::k},
    {SDLK_l, Key::l},
    {SDLK_m, Key::m},
    {SDLK_n, Key::n},
    {SDLK_o, Key::o},
    {SDLK_p, Key::p},
    {SDLK_q, Key::q},
    {SDLK_r, Key::r},
    {SDLK_s, Key::s},
    {SDLK_t, Key::t},
    {SDLK_u, Key::u},
    {SDLK_v, Key::v},
    {SDLK_w, Key::w},
    {SDLK_x, Key::x},
    {SDLK_y, Key::y},
    {SDLK_z, Key::z},
};

}  // namespace

// Indexed by set-1 code. Its 128 rows make i + 128 in sample_sdl_by_position land in the upper
// half of DeviceKeys.
const std::array<PositionRow, 128> SCANCODES_BY_POSITION = make_position_table();

Key key_of_keycode(SDL_Keycode keycode) {
  // A linear search over about a hundred entries; by-layout sampling runs it once per held key.
  for (const NamedKey& named : KEYS) {
    if (named.keycode == keycode) return named.key;
  }
  // Any keycode not listed, SDLK_UNKNOWN included, gives none.
  return Key::none;
}

KeyModifiers modifiers_of(std::uint16_t sdl_modifiers) {
  // KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover the left and right keys, so either side sets the
  // flag.
  return {.shift = (sdl_modifiers & KMOD_SHIFT) != 0,
          .ctrl = (sdl_modifiers & KMOD_CTRL) != 0,
          .alt = (sdl_modifiers & KMOD_ALT) != 0,
          .num_lock = (sdl_modifiers & KMOD_NUM) != 0};
}

std::optional<std::uint32_t> sdl_key_press_code(SDL_Keycode keycode, std::uint16_t sdl_modifiers) {
  // This is the same lookup as layout sampling, so a key ignored there reaches key_press_code as
  // Key::none.
  return key_press_code(key_of_keycode(keycode), modifiers_of(sdl_modifiers));
}

void sample_sdl_by_position(std::span<const std::uint8_t> keyboard,
                            std::array<std::uint8_t, 128>& key_state) {
  // Unknown scancodes, and scancodes past the array SDL reported, count as up. This keeps unset
  // table entries and a short keyboard array from being read out of range.
  const auto down = [&](SDL_Scancode code) -> std::uint8_t {
    return code != SDL_SCANCODE_UNKNOWN && static_cast<std::size_t>(code) < keyboard.size() &&
           keyboard[code] != 0;
  };
  DeviceKeys device{};
  for (std::size_t i = 0; i < SCANCODES_BY_POSITION.size(); ++i) {
    // The plain half fills device codes 0 to 127 and the E0 half fills 128 to 255. Code 72 sets
    // device[72] from SDL_SCANCODE_KP_8 and device[200] from SDL_SCANCODE_UP, and both end up at
    // scancode 72.
    device[i] = down(SCANCODES_BY_POSITION[i].plain);
    device[i + 128] = down(SCANCODES_BY_POSITION[i].extended);
  }
  sample_by_position(device, key_state);
}

void sample_sdl_by_layout(std::span<const std::uint8_t> keyboard,
                          SDL_Keycode (*key_of)(SDL_Scancode),
                          std::array<std::uint8_t, 128>& key_state) {
  KeysDown keys_down{};
  // The loop starts at 1 because SDL scancode 0 is SDL_SCANCODE_UNKNOWN.
  for (std::size_t code = 1; code < keyboard.size(); ++code) {
    if (keyboard[code] == 0) continue;
    // key_of gives the keycode the current layout puts on that physical key, so on a layout with Z
    // where Y is, that key sets Key::z.
    const Key key = key_of_keycode(key_of(static_cast<SDL_Scancode>(code)));
    // Keys are indexed by their Key value, so two held scancodes with the same keycode set one
    // entry, and unnamed keys set none.
    if (key != Key::none) keys_down[static_cast<std::size_t>(key)] = 1;
  }
  sample_by_layout(keys_down, key_state);
}

}  // namespace window
