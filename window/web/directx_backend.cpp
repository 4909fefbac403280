#include "window/web/directx_backend.h"

#include <algorithm>

#include "window/convert_indices.h"
#include "window/web/page.h"
#include "window/web/page_input.h"

namespace window {

namespace {

constexpr std::uint32_t OPAQUE = 0xFF000000u;

}  // namespace

bool DirectXBackend::open(const WindowSettings& settings) {
  if (settings.flags & display::FLAG_OPENGL) return false;
  // Only the page can take the canvas to full screen, inside the handler of
  // the player's own Alt+Enter: full screen is there when the page went
  // there, and fails otherwise.
  const bool full_screen = (settings.flags & display::FLAG_FULL_SCREEN) != 0;
  if (full_screen && !page_full_screen()) return false;
  if (!page_open_window(settings.title, settings.width_px, settings.height_px,
                        !(settings.flags & display::FLAG_NO_SWITCH))) {
    return false;
  }
  open_ = true;
  full_screen_ = full_screen;
  width_ = settings.width_px;
  height_ = settings.height_px;
  picture_.resize(static_cast<std::size_t>(width_) * height_, OPAQUE);
  // A new window shows the whole picture at the first send.
  band_first_ = 0;
  band_end_ = height_;
  return true;
}

void DirectXBackend::close() {
  if (open_) page_close_window();
  open_ = false;
  full_screen_ = false;
  band_first_ = band_end_ = 0;
}

void DirectXBackend::take(const display::ScreenRecord& screen) {
  if (!open_ || screen.width != width_ || screen.height != height_) return;
  if (!rgba_made_ || screen.palette != rgba_palette_) {
    // A palette entry is red, green, blue from the low byte up: the canvas's
    // byte order already.
    std::transform(screen.palette.begin(), screen.palette.end(), rgba_.begin(),
                   [](std::uint32_t entry) { return (entry & 0x00FFFFFFu) | OPAQUE; });
    rgba_palette_ = screen.palette;
    rgba_made_ = true;
  }
  for (int y = 0; y < height_; ++y) {
    if (!screen.redraw_marks[y]) continue;
    convert_indices(screen.visible + static_cast<std::size_t>(y) * screen.pitch,
                    picture_.data() + static_cast<std::size_t>(y) * width_, rgba_.data(), width_);
    if (band_first_ == band_end_) {
      band_first_ = y;
      band_end_ = y + 1;
    } else {
      band_first_ = std::min(band_first_, y);
      band_end_ = std::max(band_end_, y + 1);
    }
  }
}

void DirectXBackend::send() {
  if (!open_ || band_end_ <= band_first_) return;
  page_draw(picture_.data(), width_, band_first_, band_end_ - band_first_);
  band_first_ = band_end_ = 0;
}

void DirectXBackend::repaint(display::ScreenRecord&) {
  band_first_ = 0;
  band_end_ = height_;
}

void DirectXBackend::sample_keys(std::array<std::uint8_t, 128>& key_state) {
  sample_by_position(page_input().held_by_place(), key_state);
}

}  // namespace window
