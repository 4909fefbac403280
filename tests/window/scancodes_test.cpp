// The keyboard tables every window system samples through: by position over
// a keyboard device's 256 codes, and by layout over the keys held down.
#include "window/scancodes.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Codes = std::set<int>;
using KeyState = std::array<std::uint8_t, 128>;

Codes held(const KeyState& state) {
  Codes codes;
  for (int i = 0; i < 128; ++i) {
    EXPECT_LE(state[i], 1) << "entry " << i;
    if (state[i] != 0) codes.insert(i);
  }
  return codes;
}

Codes by_position(std::initializer_list<int> device_codes) {
  window::DeviceKeys device{};
  for (const int code : device_codes) device[code] = 1;
  KeyState state{};
  state.fill(1);
  window::sample_by_position(device, state);
  return held(state);
}

Codes by_layout(std::initializer_list<window::Key> keys) {
  window::KeysDown down{};
  for (const window::Key key : keys) down[static_cast<std::size_t>(key)] = 1;
  KeyState state{};
  state.fill(1);
  window::sample_by_layout(down, state);
  return held(state);
}

TEST(SampleByPosition, AKeyAndItsExtendedTwinShareTheirCode) {
  EXPECT_EQ(by_position({72}), Codes{72});        // keypad 8
  EXPECT_EQ(by_position({72 + 128}), Codes{72});  // cursor up
  EXPECT_EQ(by_position({72, 72 + 128, 80 + 128}), (Codes{72, 80}));
  EXPECT_EQ(by_position({74, 76}), (Codes{74, 76}));  // keypad minus and 5 have codes here
  EXPECT_EQ(by_position({91 + 128}), Codes{91});      // left Windows key
  EXPECT_EQ(by_position({}), Codes{});
}

TEST(SampleByLayout, EachRowHoldsForEitherOfItsKeys) {
  using window::Key;
  EXPECT_EQ(by_layout({Key::up}), Codes{72});
  EXPECT_EQ(by_layout({Key::keypad_8}), Codes{72});
  EXPECT_EQ(by_layout({Key::keypad_2, Key::down}), Codes{80});
  EXPECT_EQ(by_layout({Key::right_shift}), (Codes{42, 54}));  // either Shift, both rows
  EXPECT_EQ(by_layout({Key::keypad_minus}), Codes{12});
  EXPECT_EQ(by_layout({Key::keypad_5}), Codes{});  // no row
  EXPECT_EQ(by_layout({Key::a}), Codes{30});
  EXPECT_EQ(by_layout({Key::menu}), Codes{127});
}

// 1 to 73, 75, 77 to 83, 87, 88 and 125 to 127, each once.
TEST(ScancodeTable, HasTheEightySixKnownCodesOnce) {
  Codes expected;
  for (int code = 1; code <= 73; ++code) expected.insert(code);
  expected.insert({75, 77, 78, 79, 80, 81, 82, 83, 87, 88, 125, 126, 127});
  const auto rows = window::scancode_table();
  EXPECT_EQ(rows.size(), 86u);
  std::multiset<int> codes;
  for (const window::LayoutRow& row : rows) {
    codes.insert(row.scancode);
    EXPECT_NE(row.first, window::Key::none) << "row " << row.scancode;
  }
  EXPECT_EQ(Codes(codes.begin(), codes.end()), expected);
  EXPECT_EQ(codes.size(), expected.size()) << "a code has two rows";
}

}  // namespace
