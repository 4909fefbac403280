// Palette indices turned into a DirectDraw surface's own pixels, and the
// search for a full-screen display mode. Neither touches DirectDraw, so they
// can be tried on every pixel format and every answer a display may give.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "display/palette.h"

namespace window {

// A surface's pixel format as DDPIXELFORMAT gives it: bits per pixel (8, 15
// or 16 in two bytes, 24, 32) and, above 8 bits, where red, green and blue sit.
struct PixelFormat {
  int bits_per_pixel = 0;
  std::uint32_t red_mask = 0;
  std::uint32_t green_mask = 0;
  std::uint32_t blue_mask = 0;
};

// Bytes one pixel takes: 15 bits take two.
int bytes_per_pixel(const PixelFormat& format);

// Each palette colour as a pixel of the format: every channel keeps its top
// bits as the mask's width allows.
using PixelTable = std::array<std::uint32_t, 256>;
PixelTable make_pixel_table(const display::Palette& palette, const PixelFormat& format);

// Writes count palette indices as pixels of the format into out: through the
// table above 8 bits, the indices themselves at 8.
void write_pixel_row(const std::uint8_t* indices, int count, const PixelTable& table,
                     const PixelFormat& format, std::uint8_t* out);

// A surface's pixels as locked: the first row and the bytes from one row to
// the next.
struct LockedPixels {
  std::uint8_t* pixels = nullptr;
  std::ptrdiff_t pitch_bytes = 0;
};

// Writes each row of the page whose entry in rows is set (rows has one entry
// per page row) onto the surface, top_px rows down: how a picture sits
// centred in a taller full-screen mode.
void write_rows(const std::uint8_t* page, std::ptrdiff_t page_pitch_bytes, int width_px,
                const std::vector<std::uint8_t>& rows, const PixelTable& table,
                const PixelFormat& format, LockedPixels surface, int top_px);

// The full-screen mode search for a picture height_px rows tall: asks
// set_mode for that height, then for the next taller of 240, 480, 600, 768
// and 1024, until one is granted. Returns the granted height, or 0.
int find_mode_height(int height_px, const std::function<bool(int mode_height_px)>& set_mode);

}  // namespace window
