#include "window/win32/gdi_backend.h"

#include "window/win32/win32_keys.h"
#include "window/win32/win32_window.h"

namespace window {

GdiBackend::GdiBackend() {
  picture_.header.biSize = sizeof picture_.header;
  picture_.header.biPlanes = 1;
  picture_.header.biBitCount = 8;
  picture_.header.biCompression = BI_RGB;
  picture_.header.biClrUsed = 256;
}

bool GdiBackend::open(const WindowSettings& settings) {
  if (settings.flags & (display::FLAG_FULL_SCREEN | display::FLAG_OPENGL)) return false;
  window_ = open_game_window(settings, {.maximize_control = false});
  return window_ != nullptr;
}

void GdiBackend::close() {
  close_game_window(window_);
  window_ = nullptr;
}

std::uint32_t GdiBackend::window_id() const {
  return window_ ? window_id_of(window_) : 0;
}

void GdiBackend::load_colours(const PresentationColours& colours) {
  for (std::size_t i = 0; i < colours.size(); ++i) {
    picture_.colours[i] = {.rgbBlue = colours[i][2],
                           .rgbGreen = colours[i][1],
                           .rgbRed = colours[i][0],
                           .rgbReserved = 0};
  }
}

void GdiBackend::present(const display::ScreenRecord& screen) {
  if (window_ == nullptr) return;
  int first = -1;
  int last = -1;
  for (int y = 0; y < screen.height; ++y) {
    if (!screen.redraw_marks[y]) continue;
    if (first < 0) first = y;
    last = y;
  }
  if (first < 0) return;
  // The band as a top-down picture of its own over the page's rows; a
  // picture's rows are whole 4-byte words, which the page's pitch is.
  const int rows = last - first + 1;
  picture_.header.biWidth = screen.pitch;
  picture_.header.biHeight = -rows;
  HDC dc = GetDC(window_);
  if (dc == nullptr) return;
  SetDIBitsToDevice(dc, 0, first, static_cast<DWORD>(screen.width), static_cast<DWORD>(rows), 0, 0,
                    0, static_cast<UINT>(rows),
                    screen.visible + static_cast<std::size_t>(first) * screen.pitch,
                    reinterpret_cast<const BITMAPINFO*>(&picture_), DIB_RGB_COLORS);
  ReleaseDC(window_, dc);
}

void GdiBackend::repaint(display::ScreenRecord& screen) {
  display::mark_all_rows(screen);
}

void GdiBackend::sample_keys(std::array<std::uint8_t, 128>& key_state) {
  sample_held_virtual_keys(key_state);
}

}  // namespace window
