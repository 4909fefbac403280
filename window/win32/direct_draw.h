// DirectDraw as the "DirectX" back-end shows the screen. In a window: the
// desktop's display mode, a primary surface clipped to the window and an
// off-screen picture in the display's own pixel format, copied whole to the
// drawing area after the marked rows are converted into it. In full screen:
// an exclusive 8-bit mode 800 pixels wide with the picture centred
// vertically, rows written straight onto the display, colours through its
// hardware palette.
//
// A surface the system took away is restored at the start of each cycle,
// and rows that could not be written are owed and written in a later cycle,
// whatever the redraw marks then say.
#pragma once

#include <ddraw.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "display/screen.h"
#include "window/backend.h"
#include "window/win32/directx_pixels.h"
#include "window/win32/directx_resources.h"

namespace window {

class DirectDrawDisplay {
 public:
  explicit DirectDrawDisplay(DirectXFaults faults) : faults_(std::move(faults)) {}
  DirectDrawDisplay(const DirectDrawDisplay&) = delete;
  DirectDrawDisplay& operator=(const DirectDrawDisplay&) = delete;
  ~DirectDrawDisplay() { close(); }

  // Shows a width_px by height_px picture in window, or in full screen over
  // it. False, with nothing held, when DirectDraw cannot be set up.
  bool open_window(HWND window, int width_px, int height_px);
  bool open_full_screen(HWND window, int width_px, int height_px, int refresh_hz);
  // Leaves full screen and releases everything.
  void close();

  bool shows_indices() const { return format_.bits_per_pixel == 8; }
  void load_colours(const PresentationColours& colours);
  // Writes the marked rows (and rows not yet written) into the off-screen
  // picture, or in full screen onto the display. Under the display lock.
  void take(const display::ScreenRecord& screen);
  // Copies the off-screen picture to the drawing area when it changed or a
  // repaint was asked for. Without the display lock.
  void send();
  // Asks the next send to copy the off-screen picture again.
  void repaint();

 private:
  bool start(HWND window, DWORD cooperation);
  bool make_primary();
  bool make_palette();
  bool restore_lost_surfaces();
  bool write_marked_rows(const display::ScreenRecord& screen,
                         const std::vector<std::uint8_t>& rows);
  bool show_picture();

  DirectXFaults faults_;
  LoadedLibrary library_;
  ComRef<IDirectDraw> direct_draw_;
  ComRef<IDirectDrawSurface> primary_;
  ComRef<IDirectDrawClipper> clipper_;
  ComRef<IDirectDrawSurface> picture_;  // the off-screen picture, in a window
  ComRef<IDirectDrawPalette> palette_;  // at 8 bits per pixel
  HWND window_ = nullptr;
  bool full_screen_ = false;
  int width_px_ = 0;
  int height_px_ = 0;
  int top_px_ = 0;  // where the picture begins in a taller full-screen mode
  PixelFormat format_;
  PixelTable table_{};
  display::Palette table_palette_{};  // the palette table_ was made from
  bool table_made_ = false;
  std::vector<std::uint8_t> owed_;  // per row: not yet written since it changed
  std::vector<std::uint8_t> rows_;  // this cycle's rows to write
  bool picture_shown_ = false;      // the drawing area shows the off-screen picture
  bool show_due_ = false;           // the next send copies the picture
};

}  // namespace window
