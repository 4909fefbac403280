// "GDI": the game's window with close and minimize controls, showing the
// visible page as an 8-bit picture whose colour table holds the presentation
// colours. The band from the first to the last marked row is copied under the
// display lock and goes to the window after it, in one SetDIBitsToDevice. It has no full screen,
// and reads keys by the keyboard layout.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

#include "window/backend.h"

namespace window {

class GdiBackend final : public WindowBackend {
 public:
  GdiBackend();
  ~GdiBackend() override { close(); }

  bool open(const WindowSettings& settings) override;
  void close() override;
  std::uint32_t window_id() const override;
  bool full_screen() const override { return false; }
  bool shows_indices() const override { return true; }
  void load_colours(const PresentationColours& colours) override;
  void take(const display::ScreenRecord& screen) override;
  void send() override;
  void repaint(display::ScreenRecord& screen) override;
  void sample_keys(std::array<std::uint8_t, 128>& key_state) override;

 private:
  // A BITMAPINFO with room for the whole colour table.
  struct IndexedPicture {
    BITMAPINFOHEADER header;
    std::array<RGBQUAD, 256> colours;
  };

  HWND window_ = nullptr;
  IndexedPicture picture_{};
  // The rows taken from the visible page under the display lock, at their
  // places in a page of their own, and the band of them not yet sent.
  std::vector<std::uint8_t> band_;
  int band_pitch_ = 0;
  int band_width_ = 0;
  int band_first_ = 0;
  int band_rows_ = 0;
};

}  // namespace window
