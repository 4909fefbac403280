/*
 * Converts palette indices into the pixels of a DirectX surface and picks a full-screen mode
 * height. A 256-entry table maps each index to a pixel value in the surface's channel masks. Rows
 * are written at 1 to 4 bytes per pixel, and only marked rows are written. find_mode_height tries
 * the requested height and then taller listed ones.
 */
#include "window/win32/directx_pixels.h"

#include <bit>
#include <cstring>

#include "window/convert_indices.h"

namespace window {

namespace {

constexpr int MODE_HEIGHTS_PX[] = {240, 480, 600, 768, 1024};

// An 8-bit channel placed into mask, keeping as many of its top bits as the
// mask is wide.
std::uint32_t place_channel(std::uint8_t value, std::uint32_t mask) {
  // An empty mask contributes nothing.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::popcount(mask);
  // For a 5-bit mask 0xF800, shift is 11 and width 5, so value 0xFF becomes 0x1F and is placed as
  // 0xF800. A mask wider than 8 bits gets the value shifted up, with its low bits left 0.
  const std::uint32_t bits =
      width >= 8 ? std::uint32_t{value} << (width - 8) : value >> (8 - width);
  return (bits << shift) & mask;
}

}  // namespace

int bytes_per_pixel(const PixelFormat& format) {
  // Rounds up: 15 bits take 2 bytes, 24 take 3.
  return (format.bits_per_pixel + 7) / 8;
}

PixelTable make_pixel_table(const display::Palette& palette, const PixelFormat& format) {
  PixelTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::uint32_t colour = palette[i];
    table[i] = place_channel(display::red_of(colour), format.red_mask) |
               place_channel(display::green_of(colour), format.green_mask) |
               place_channel(display::blue_of(colour), format.blue_mask);
  }
  return table;
}

void write_pixel_row(const std::uint8_t* indices, int count, const PixelTable& table,
                     const PixelFormat& format, std::uint8_t* out) {
  switch (bytes_per_pixel(format)) {
    case 1:
      // At 8 bits the indices are copied unchanged and the table is not used.
      std::memcpy(out, indices, static_cast<std::size_t>(count));
      break;
    case 2:
      for (int x = 0; x < count; ++x) {
        // The table value's low 16 bits are stored in native byte order.
        const auto pixel = static_cast<std::uint16_t>(table[indices[x]]);
        std::memcpy(out + 2 * x, &pixel, 2);
      }
      break;
    case 3:
      for (int x = 0; x < count; ++x) {
        const std::uint32_t pixel = table[indices[x]];
        // The low three bytes are stored, least significant first.
        out[3 * x] = static_cast<std::uint8_t>(pixel);
        out[3 * x + 1] = static_cast<std::uint8_t>(pixel >> 8);
        out[3 * x + 2] = static_cast<std::uint8_t>(pixel >> 16);
      }
      break;
    default: {
      // A surface row is not always 4-byte aligned in memory; convert through
      // an aligned row when it is not.
      if (reinterpret_cast<std::uintptr_t>(out) % alignof(std::uint32_t) == 0) {
        convert_indices(indices, reinterpret_cast<std::uint32_t*>(out), table.data(), count);
      } else {
        for (int x = 0; x < count; ++x) std::memcpy(out + 4 * x, &table[indices[x]], 4);
      }
      break;
    }
  }
}

void write_rows(const std::uint8_t* page, std::ptrdiff_t page_pitch_bytes, int width_px,
                const std::vector<std::uint8_t>& rows, const PixelTable& table,
                const PixelFormat& format, LockedPixels surface, int top_px) {
  for (std::size_t y = 0; y < rows.size(); ++y) {
    if (!rows[y]) continue;
    const auto row = static_cast<std::ptrdiff_t>(y);
    // Both pitches are in bytes and may differ. With top_px 60, page row 0 goes to surface row 60.
    write_pixel_row(page + row * page_pitch_bytes, width_px, table, format,
                    surface.pixels + (row + top_px) * surface.pitch_bytes);
  }
}

int find_mode_height(int height_px, const std::function<bool(int mode_height_px)>& set_mode) {
  // A height of 0 or less returns 0 without trying any mode.
  for (int height = height_px; height > 0;) {
    if (set_mode(height)) return height;
    int next = 0;
    for (const int taller : MODE_HEIGHTS_PX) {
      // next is the first listed height above the current one, so the list must ascend. A 500-row
      // request that keeps failing tries 600, 768 and 1024, then ends with 0.
      if (taller > height) {
        next = taller;
        break;
      }
    }
    height = next;
  }
  return 0;
}

}  // namespace window
