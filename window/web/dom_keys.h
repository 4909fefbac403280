// The page's names of the keys in the keyboard's own terms. A browser names
// each key twice: KeyboardEvent.code by its place on the keyboard ("KeyQ",
// "Numpad8") and KeyboardEvent.key by what the layout makes of it ("a",
// "ArrowUp", "8"). The place gives the keyboard device's set-1 code for
// sampling by position; what the layout makes of it gives the key for
// sampling by layout and for the code a press queues.
#pragma once

#include <optional>
#include <string_view>

#include "window/key_names.h"

namespace window {

// The device code of a place on the keyboard: set-1 code i for a plain key,
// i + 128 for one that sends i under the E0 prefix; nothing for places the
// PC keyboard does not have.
std::optional<int> device_code_of_place(std::string_view code);

// The key at a place on the keyboard, as a US layout names it.
Key key_of_place(std::string_view code);

// The key the layout made of a press: the keypad's keys and the modifier
// keys by their place, named keys by their name, the characters of the US
// layout's unshifted keys by their character; any other character (a shifted
// one, a letter the US layout lacks) by its place.
Key key_of_layout(std::string_view code, std::string_view key);

// Whether a press typed a character: a key value of one character, the
// Unicode code point it holds.
std::optional<char32_t> typed_character(std::string_view key);

}  // namespace window
