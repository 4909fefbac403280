// The band a "GDI" presentation sends: from the first to the last marked row.
#include "window/marked_band.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// The marked rows and the expected band: first is the first marked row, and end is one past the
// last.
struct BandCase {
  const char* name;
  std::initializer_list<int> marked_rows;
  int first;
  int end;
};

TEST(MarkedBand, RunsFromTheFirstToTheLastMarkedRow) {
  const BandCase cases[] = {
      {"nothing marked", {}, 0, 0},
      {"one row", {42}, 42, 43},
      {"two rows apart: the rows between go too", {3, 7}, 3, 8},
      {"the top row", {0}, 0, 1},
      {"the bottom row", {599}, 599, 600},
      {"the whole page's ends", {0, 599}, 0, 600},
  };
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh 600-row screen with no marks.
    display::ScreenRecord screen;
    screen.height = 600;
    screen.redraw_marks.assign(600, 0);
    for (const int row : c.marked_rows) screen.redraw_marks[row] = 1;
    // One marked row, 42, gives the band [42, 43).
    const window::RowBand band = window::marked_band(screen);
    EXPECT_EQ(band.first, c.first);
    EXPECT_EQ(band.end, c.end);
    // The band is empty only when no row is marked, which gives 0 and 0.
    EXPECT_EQ(band.empty(), c.marked_rows.size() == 0);
  }
}

}  // namespace
