// Writes the program's window icon as a Windows icon file: one 32-bit image
// with its transparency mask, the same picture the X window shows. windres
// compiles the file into the Windows program (game/windows/paddleball.rc).
//
// Usage: make_icon FILE.ico
#include <cstdio>
#include <vector>

#include "tools/bmp_file.h"
#include "window/program_icon.h"

namespace {

constexpr std::size_t ICON_DIR_BYTES = 6;
constexpr std::size_t ICON_ENTRY_BYTES = 16;
constexpr std::size_t INFO_HEADER_BYTES = 40;

// A Windows icon file of one image: the directory, its entry, then the image
// as a bitmap of twice the height, the colour rows followed by the mask rows,
// both bottom row first. A set mask bit is a transparent pixel.
std::vector<std::uint8_t> encode_icon(const ProgramIcon& icon) {
  const auto width = static_cast<std::size_t>(icon.width_px);
  const auto height = static_cast<std::size_t>(icon.height_px);
  const std::size_t colour_bytes = 4 * width * height;
  const std::size_t mask_row_bytes = (width + 31) / 32 * 4;
  const std::size_t image_bytes = INFO_HEADER_BYTES + colour_bytes + mask_row_bytes * height;
  const std::size_t image_at = ICON_DIR_BYTES + ICON_ENTRY_BYTES;
  std::vector<std::uint8_t> bytes(image_at + image_bytes);

  tools::put_u16(bytes, 2, 1);  // an icon
  tools::put_u16(bytes, 4, 1);  // one image
  bytes[6] = static_cast<std::uint8_t>(width);
  bytes[7] = static_cast<std::uint8_t>(height);
  tools::put_u16(bytes, 10, 1);   // planes
  tools::put_u16(bytes, 12, 32);  // bits per pixel
  tools::put_u32(bytes, 14, static_cast<std::uint32_t>(image_bytes));
  tools::put_u32(bytes, 18, static_cast<std::uint32_t>(image_at));

  tools::put_u32(bytes, image_at, static_cast<std::uint32_t>(INFO_HEADER_BYTES));
  tools::put_u32(bytes, image_at + 4, static_cast<std::uint32_t>(width));
  tools::put_u32(bytes, image_at + 8, static_cast<std::uint32_t>(2 * height));
  tools::put_u16(bytes, image_at + 12, 1);   // planes
  tools::put_u16(bytes, image_at + 14, 32);  // bits per pixel
  tools::put_u32(bytes, image_at + 20, static_cast<std::uint32_t>(image_bytes - INFO_HEADER_BYTES));

  const std::size_t colours_at = image_at + INFO_HEADER_BYTES;
  const std::size_t mask_at = colours_at + colour_bytes;
  for (std::size_t row = 0; row < height; ++row) {
    const std::size_t stored_row = height - 1 - row;
    for (std::size_t column = 0; column < width; ++column) {
      const std::uint32_t argb = icon.argb[row * width + column];
      // Little-endian 0xAARRGGBB is the blue, green, red, alpha order of the file.
      tools::put_u32(bytes, colours_at + 4 * (stored_row * width + column), argb);
      if ((argb >> 24) == 0) {
        bytes[mask_at + stored_row * mask_row_bytes + column / 8] |=
            static_cast<std::uint8_t>(0x80 >> (column % 8));
      }
    }
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon FILE.ico\n");
    return 2;
  }
  if (!tools::write_file(argv[1], encode_icon(QZ_PROGRAM_ICON))) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
