#include "window/marked_band.h"

#include <algorithm>

namespace window {

RowBand marked_band(const display::ScreenRecord& screen) {
  const auto marks = screen.redraw_marks.begin();
  const auto marks_end = marks + screen.height;
  const auto is_marked = [](std::uint8_t mark) { return mark != 0; };
  const auto first = std::find_if(marks, marks_end, is_marked);
  if (first == marks_end) return {};
  // The last marked row, found from the bottom; base() is one past it.
  const auto last = std::find_if(std::make_reverse_iterator(marks_end),
                                 std::make_reverse_iterator(first), is_marked);
  return {static_cast<int>(first - marks), static_cast<int>(last.base() - marks)};
}

}  // namespace window
