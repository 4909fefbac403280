/*
 * Maps the window system's keys onto 128 key-state slots numbered as PC keyboard scancodes (1
 * Escape, 72 cursor up). LAYOUT_ROWS lists up to two keys for each scancode. sample_by_layout
 * fills key_state from a per-Key down array through this table. sample_by_position skips the table
 * and ORs two 128-entry halves of the device codes.
 */
#include "window/scancodes.h"

namespace window {

namespace {

// 42 and 54 list the same Shift pair, so either Shift sets both slots. 12, 28 and 53 pair a main
// key with a keypad key. Scancodes missing here, such as 74 or 84 to 86, stay 0.
constexpr LayoutRow LAYOUT_ROWS[] = {
    {1, Key::escape, Key::none},
    {2, Key::digit_1, Key::none},
    {3, Key::digit_2, Key::none},
    {4, Key::digit_3, Key::none},
    {5, Key::digit_4, Key::none},
    {6, Key::digit_5, Key::none},
    {7, Key::digit_6, Key::none},
    {8, Key::digit_7, Key::none},
    {9, Key::digit_8, Key::none},
    {10, Key::digit_9, Key::none},
    {11, Key::digit_0, Key::none},
    {12, Key::minus, Key::keypad_minus},
    {13, Key::equals, Key::none},
    {14, Key::backspace, Key::none},
    {15, Key::tab, Key::none},
    {16, Key::q, Key::none},
    {17, Key::w, Key::none},
    {18, Key::e, Key::none},
    {19, Key::r, Key::none},
    {20, Key::t, Key::none},
    {21, Key::y, Key::none},
    {22, Key::u, Key::none},
    {23, Key::i, Key::none},
    {24, Key::o, Key::none},
    {25, Key::p, Key::none},
    {26, Key::left_bracket, Key::none},
    {27, Key::right_bracket, Key::none},
    {28, Key::enter, Key::keypad_enter},
    {29, Key::left_ctrl, Key::right_ctrl},
    {30, Key::a, Key::none},
    {31, Key::s, Key::none},
    {32, Key::d, Key::none},
    {33, Key::f, Key::none},
    {34, Key::g, Key::none},
    {35, Key::h, Key::none},
    {36, Key::j, Key::none},
    {37, Key::k, Key::none},
    {38, Key::l, Key::none},
    {39, Key::semicolon, Key::none},
    {40, Key::quote, Key::none},
    {41, Key::backquote, Key::none},
    {42, Key::left_shift, Key::right_shift},
    {43, Key::backslash, Key::none},
    {44, Key::z, Key::none},
    {45, Key::x, Key::none},
    {46, Key::c, Key::none},
    {47, Key::v, Key::none},
    {48, Key::b, Key::none},
    {49, Key::n, Key::none},
    {50, Key::m, Key::none},
    {51, Key::comma, Key::none},
    {52, Key::period, Key::none},
    {53, Key::slash, Key::keypad_divide},
    {54, Key::left_shift, Key::right_shift},
    {55, Key::keypad_multiply, Key::none},
    {56, Key::left_alt, Key::right_alt},
    {57, Key::space, Key::none},
    {58, Key::caps_lock, Key::none},
    {59, Key::f1, Key::none},
    {60, Key::f2, Key::none},
    {61, Key::f3, Key::none},
    {62, Key::f4, Key::none},
    {63, Key::f5, Key::none},
    {64, Key::f6, Key::none},
    {65, Key::f7, Key::none},
    {66, Key::f8, Key::none},
    {67, Key::f9, Key::none},
    {68, Key::f10, Key::none},
    {69, Key::num_lock, Key::none},
    {70, Key::scroll_lock, Key::none},
    {71, Key::home, Key::keypad_7},
    {72, Key::up, Key::keypad_8},
    {73, Key::page_up, Key::keypad_9},
    {75, Key::left, Key::keypad_4},
    {77, Key::right, Key::keypad_6},
    {78, Key::keypad_plus, Key::none},
    {79, Key::end, Key::keypad_1},
    {80, Key::down, Key::keypad_2},
    {81, Key::page_down, Key::keypad_3},
    {82, Key::insert, Key::keypad_0},
    {83, Key::delete_key, Key::keypad_period},
    {87, Key::f11, Key::none},
    {88, Key::f12, Key::none},
    {125, Key::left_windows, Key::none},
    {126, Key::right_windows, Key::none},
    {127, Key::menu, Key::none},
};

}  // namespace

// A span over a static table, valid for the whole program.
std::span<const LayoutRow> scancode_table() {
  return LAYOUT_ROWS;
}

void sample_by_position(std::span<const std::uint8_t, DEVICE_CODE_COUNT> device_codes,
                        std::array<std::uint8_t, 128>& key_state) {
  // Slot i is down when device code i or i + 128 is nonzero, so 72 is down for entry 72 or entry
  // 200.
  for (std::size_t i = 0; i < key_state.size(); ++i) {
    key_state[i] = device_codes[i] != 0 || device_codes[i + 128] != 0;
  }
}

void sample_by_layout(const KeysDown& keys_down, std::array<std::uint8_t, 128>& key_state) {
  // Cleared first, since the loop only writes slots that are down.
  key_state.fill(0);
  const auto down = [&](Key key) {
    // Key::none fills an unused column and never counts as down, whatever its slot holds.
    return key != Key::none && keys_down[static_cast<std::size_t>(key)] != 0;
  };
  for (const LayoutRow& row : LAYOUT_ROWS) {
    // A Key's value indexes keys_down directly.
    if (down(row.first) || down(row.second)) key_state[row.scancode] = 1;
  }
}

}  // namespace window
