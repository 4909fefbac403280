// How keys on the keyboard map to the scancodes that key_down takes: the make
// codes of the PC keyboard's scan-code set 1, 0 to 127.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "window/key_names.h"

namespace window {

// A keyboard device's codes: set-1 code i for a plain key, i + 128 for the
// key that sends i under the E0 prefix (cursor up is 72 + 128, keypad 8 is 72).
constexpr std::size_t DEVICE_CODE_COUNT = 256;
using DeviceKeys = std::array<std::uint8_t, DEVICE_CODE_COUNT>;

// Sampling by physical position: scancode i is held while device code i or
// i + 128 is down, so cursor up and keypad 8 both give 72.
void sample_by_position(std::span<const std::uint8_t, DEVICE_CODE_COUNT> device_codes,
                        std::array<std::uint8_t, 128>& key_state);

// By layout: the 86 codes the scancode table knows, each held while one of
// the row's keys, as the current layout names them, is down.
struct LayoutRow {
  int scancode;
  Key first;
  Key second;  // Key::none when the row has one key
};
std::span<const LayoutRow> scancode_table();

// The keys held down, indexed by Key.
using KeysDown = std::array<std::uint8_t, KEY_COUNT>;

// Every entry of the key-state table from the keys held down; entries of
// scancodes without a row are 0.
void sample_by_layout(const KeysDown& keys_down, std::array<std::uint8_t, 128>& key_state);

}  // namespace window
