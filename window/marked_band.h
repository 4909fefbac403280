// The band of rows a "GDI" presentation sends in one transfer: from the first
// to the last row of the visible page that carries a redraw mark, the
// unmarked rows between them included.
#pragma once

#include "display/screen.h"

namespace window {

struct RowBand {
  int first = 0;
  int end = 0;  // one past the last row
  bool empty() const { return end <= first; }
  int rows() const { return end - first; }
};

RowBand marked_band(const display::ScreenRecord& screen);

}  // namespace window
