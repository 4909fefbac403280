/*
 * Draws the screen on the page canvas as palette indices converted to RGBA. take copies the
 * screen's marked rows into a full-height index page of its own and widens the pending band to
 * cover them. send converts only that band through rgba_, hands it to page_draw and empties the
 * band. band_rows_ of zero means nothing is waiting, so send does nothing until take has marked
 * rows.
 */
#include "window/web/gdi_backend.h"

#include <algorithm>

#include "window/convert_indices.h"
#include "window/marked_band.h"
#include "window/web/page.h"
#include "window/web/page_input.h"

namespace window {

bool GdiBackend::open(const WindowSettings& settings) {
  // Full-screen and OpenGL settings are refused outright.
  if (settings.flags & (display::FLAG_FULL_SCREEN | display::FLAG_OPENGL)) return false;
  if (!page_open_window(settings.title, settings.width_px, settings.height_px, false)) return false;
  open_ = true;
  return true;
}

void GdiBackend::close() {
  if (open_) page_close_window();
  open_ = false;
  band_rows_ = 0;
}

void GdiBackend::load_colours(const PresentationColours& colours) {
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // Entry 0 goes to the lowest byte and alpha 0xFF to the top byte; WebAssembly's little-endian
    // memory stores the lowest byte first. colours must hold no more than rgba_'s 256 entries.
    rgba_[i] = 0xFF000000u | (std::uint32_t{colours[i][2]} << 16) |
               (std::uint32_t{colours[i][1]} << 8) | colours[i][0];
  }
}

void GdiBackend::take(const display::ScreenRecord& screen) {
  if (!open_) return;
  const RowBand marked = marked_band(screen);
  if (marked.empty()) return;
  int first = marked.first;
  int end = marked.end;
  // Joined with a band taken before and not yet sent.
  if (band_rows_ > 0) {
    first = std::min(first, band_first_);
    end = std::max(end, band_first_ + band_rows_);
  }
  width_ = screen.width;
  // Resizing keeps the rows already held, and only the marked rows are copied over them.
  indices_.resize(static_cast<std::size_t>(screen.height) * width_);
  picture_.resize(indices_.size());
  for (int y = marked.first; y < marked.end; ++y) {
    std::copy_n(screen.visible + static_cast<std::size_t>(y) * screen.pitch, width_,
                indices_.begin() + static_cast<std::ptrdiff_t>(y) * width_);
  }
  band_first_ = first;
  band_rows_ = end - first;
}

void GdiBackend::send() {
  if (!open_ || band_rows_ == 0) return;
  const std::size_t from = static_cast<std::size_t>(band_first_) * width_;
  convert_indices(indices_.data() + from, picture_.data() + from, rgba_.data(),
                  band_rows_ * width_);
  page_draw(picture_.data(), width_, band_first_, band_rows_);
  band_rows_ = 0;
}

void GdiBackend::repaint(display::ScreenRecord& screen) {
  // Marking every row makes the next take copy and send the whole page.
  display::mark_all_rows(screen);
}

void GdiBackend::sample_keys(std::array<std::uint8_t, 128>& key_state) {
  sample_by_layout(page_input().held_by_layout(), key_state);
}

}  // namespace window
