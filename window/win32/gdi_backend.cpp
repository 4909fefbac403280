/*
 * Copies the marked rows of the visible page into a page of its own under the display lock (take),
 * then draws them into the window in one SetDIBitsToDevice call (send). The band's first row and
 * row count are shared by take and send. A second take before a send widens the band to cover
 * both.
 */
#include "window/win32/gdi_backend.h"

#include <algorithm>

#include "window/marked_band.h"
#include "window/win32/win32_keys.h"
#include "window/win32/win32_window.h"

namespace window {

GdiBackend::GdiBackend() {
  // These header fields never change; width and height are set for each band in send.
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
  band_rows_ = 0;
}

std::uint32_t GdiBackend::window_id() const {
  return window_ ? window_id_of(window_) : 0;
}

void GdiBackend::load_colours(const PresentationColours& colours) {
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // Presentation colours come red, green, blue, and RGBQUAD stores them blue first.
    picture_.colours[i] = {.rgbBlue = colours[i][2],
                           .rgbGreen = colours[i][1],
                           .rgbRed = colours[i][0],
                           .rgbReserved = 0};
  }
}

void GdiBackend::take(const display::ScreenRecord& screen) {
  if (window_ == nullptr) return;
  const RowBand marked = marked_band(screen);
  if (marked.empty()) return;
  int first = marked.first;
  int last = marked.end - 1;
  // Joined with a band taken before and not yet sent.
  if (band_rows_ > 0) {
    // Example: marked rows 10..19 with a pending band at 30 of 5 rows give first 10 and last 34.
    last = std::max(last, band_first_ + band_rows_ - 1);
    first = std::min(first, band_first_);
  }
  // The page's rows are whole 4-byte words, as a picture's rows must be.
  band_pitch_ = screen.pitch;
  // Sized for the whole page so each row keeps its offset; only rows first..last are copied here.
  band_.resize(static_cast<std::size_t>(screen.height) * screen.pitch);
  const std::size_t from = static_cast<std::size_t>(first) * screen.pitch;
  const std::size_t bytes = static_cast<std::size_t>(last - first + 1) * screen.pitch;
  std::copy_n(screen.visible + from, bytes, band_.begin() + static_cast<std::ptrdiff_t>(from));
  band_first_ = first;
  band_rows_ = last - first + 1;
  band_width_ = screen.width;
}

void GdiBackend::send() {
  if (window_ == nullptr || band_rows_ == 0) return;
  // The band as a top-down picture of its own over the taken rows.
  picture_.header.biWidth = band_pitch_;
  // A negative height makes the picture top-down, so its first scan line is the row at
  // band_first_.
  picture_.header.biHeight = -band_rows_;
  HDC dc = GetDC(window_);
  if (dc == nullptr) return;
  SetDIBitsToDevice(dc, 0, band_first_, static_cast<DWORD>(band_width_),
                    static_cast<DWORD>(band_rows_), 0, 0, 0, static_cast<UINT>(band_rows_),
                    band_.data() + static_cast<std::size_t>(band_first_) * band_pitch_,
                    reinterpret_cast<const BITMAPINFO*>(&picture_), DIB_RGB_COLORS);
  ReleaseDC(window_, dc);
  // Cleared only after a draw: if GetDC fails, the band stays and joins the next take.
  band_rows_ = 0;
}

void GdiBackend::repaint(display::ScreenRecord& screen) {
  display::mark_all_rows(screen);
}

void GdiBackend::sample_keys(std::array<std::uint8_t, 128>& key_state) {
  sample_held_virtual_keys(key_state);
}

}  // namespace window
