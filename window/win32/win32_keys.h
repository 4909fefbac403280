// Windows' virtual-key codes in the keyboard's own terms: the key a
// virtual key names, the virtual key of each key, and the held virtual keys
// sampled into the key-state table by layout.
#pragma once

#include <array>
#include <cstdint>

#include "window/key_names.h"

namespace window {

// The key a key message's virtual key stands for; extended is the message's
// extended-key bit (lParam bit 24). The keypad's keys arrive as cursor-block
// virtual keys without that bit while they act as cursor keys (Num Lock off,
// or Shift held): they are the keypad keys, as keypad Enter is VK_RETURN
// with the bit. Key::none for keys the keyboard tables do not know.
Key key_of_virtual_key(int virtual_key, bool extended);

// The virtual key that is held while the key is: the sided virtual keys for
// Shift, Ctrl and Alt, VK_RETURN for both Enter keys, the keypad's digit
// virtual keys for its digits. 0 for Key::none.
int virtual_key_of(Key key);

// Whether a keypad key arriving as this virtual key types its digit (or
// point): Windows has already applied Num Lock and Shift to the keypad.
bool is_keypad_digit(int virtual_key);

// Every entry of the key-state table from the virtual keys held, by layout:
// held(vk) tells whether a virtual key is down.
void sample_virtual_keys(bool (*held)(int virtual_key), std::array<std::uint8_t, 128>& key_state);

// The same from the keyboard's state at this instant (GetAsyncKeyState).
void sample_held_virtual_keys(std::array<std::uint8_t, 128>& key_state);

}  // namespace window
