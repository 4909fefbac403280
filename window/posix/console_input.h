// Key presses read from the terminal while no screen is open: what the
// console form of a wait checks for.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace window {

// The key codes in bytes read from a terminal: the escape sequences of the
// cursor block and the function keys become special-key codes (cursor up is
// 0x48FF), every other byte is a character.
std::vector<std::uint32_t> decode_console_input(std::string_view bytes);

}  // namespace window
