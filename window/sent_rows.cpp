/*
 * Narrows a screen's redraw marks to the rows whose bytes differ from the copy of what the
 * back-end last took, then has the back-end take them and clears every mark.
 */
#include "window/sent_rows.h"

#include <cstring>

namespace window {

void SentRows::keep_changed_rows(display::ScreenRecord& screen) {
  const std::size_t width = static_cast<std::size_t>(screen.width) * screen.bytes_per_pixel;
  const std::size_t height = static_cast<std::size_t>(screen.height);
  // A new row width in bytes or a new height drops the whole copy, so every marked row is taken
  // again.
  if (width_ != static_cast<int>(width) || known_.size() != height) {
    width_ = static_cast<int>(width);
    rows_.assign(width * height, 0);
    known_.assign(height, 0);
  }
  for (std::size_t y = 0; y < height; ++y) {
    if (!screen.redraw_marks[y]) continue;
    const std::uint8_t* row = screen.visible + y * screen.pitch;
    std::uint8_t* copy = rows_.data() + y * width;
    // A row's mark is cleared only when its copy is known and equal; after forget_all every marked
    // row keeps its mark.
    if (known_[y] && std::memcmp(row, copy, width) == 0) {
      screen.redraw_marks[y] = 0;
      continue;
    }
    std::memcpy(copy, row, width);
    known_[y] = 1;
  }
}

void take_changed_rows(WindowBackend& backend, SentRows& sent, display::ScreenRecord& screen) {
  sent.keep_changed_rows(screen);
  backend.take(screen);
  // Cleared only after take, so the back-end sees the narrowed marks.
  std::memset(screen.redraw_marks.data(), 0, screen.redraw_marks.size());
}

}  // namespace window
