// SDL's names of the keys in the keyboard's own terms: its keycodes (by
// layout) and scancodes (by position) as the keys of the keyboard tables,
// and the keyboard state it keeps, sampled into the key-state table.
#pragma once

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_scancode.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "window/key_codes.h"
#include "window/key_names.h"
#include "window/scancodes.h"

namespace window {

// Set-1 code i: the SDL scancode of its plain key, and of the key that sends
// i under the E0 prefix.
struct PositionRow {
  SDL_Scancode plain;
  SDL_Scancode extended;
};
extern const std::array<PositionRow, 128> SCANCODES_BY_POSITION;

// The key an SDL keycode names; Key::none for keys the tables do not know.
Key key_of_keycode(SDL_Keycode keycode);
KeyModifiers modifiers_of(std::uint16_t sdl_modifiers);

// The code a key press queues, or nothing.
std::optional<std::uint32_t> sdl_key_press_code(SDL_Keycode keycode, std::uint16_t sdl_modifiers);

// Samples SDL's keyboard state (indexed by SDL scancode) into the key-state
// table: by position ("DirectX"), or by layout through key_of, which gives
// the keycode a scancode has in the current layout ("GDI").
void sample_sdl_by_position(std::span<const std::uint8_t> keyboard,
                            std::array<std::uint8_t, 128>& key_state);
void sample_sdl_by_layout(std::span<const std::uint8_t> keyboard,
                          SDL_Keycode (*key_of)(SDL_Scancode),
                          std::array<std::uint8_t, 128>& key_state);

}  // namespace window
