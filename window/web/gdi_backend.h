// "GDI" in the page: the band from the first to the last marked row of the
// visible page is copied as palette indices under the display lock, and
// after it converted through the presentation colours and put on the canvas
// in one piece. It has no full screen (Alt+Enter gives a new window, still
// on the page), and reads keys by what the layout makes of them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "window/backend.h"

namespace window {

class GdiBackend final : public WindowBackend {
 public:
  ~GdiBackend() override { close(); }

  bool open(const WindowSettings& settings) override;
  void close() override;
  std::uint32_t window_id() const override { return 0; }
  bool full_screen() const override { return false; }
  bool shows_indices() const override { return true; }
  void load_colours(const PresentationColours& colours) override;
  void take(const display::ScreenRecord& screen) override;
  void send() override;
  void repaint(display::ScreenRecord& screen) override;
  // The canvas keeps the last picture when the program has ended.
  bool keeps_picture_after_close() const override { return true; }
  void sample_keys(std::array<std::uint8_t, 128>& key_state) override;

 private:
  bool open_ = false;
  std::array<std::uint32_t, 256> rgba_{};  // the presentation colours as canvas pixels
  // The rows taken from the visible page, at their places in a page of
  // their own, and the band of them not yet sent.
  std::vector<std::uint8_t> indices_;
  std::vector<std::uint32_t> picture_;
  int width_ = 0;
  int band_first_ = 0;
  int band_rows_ = 0;
};

}  // namespace window
