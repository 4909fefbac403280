// "DirectX" in the page: the whole picture in the canvas's own format. Under
// the display lock each marked row is converted through the screen palette
// into an RGBA picture of the back-end's own; after it, the band of
// converted rows goes to the canvas. Alt+Enter takes the canvas to full
// screen, scaled with sharp pixels, and back. Keys are read by their place
// on the keyboard.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "display/palette.h"
#include "window/backend.h"

namespace window {

class DirectXBackend final : public WindowBackend {
 public:
  ~DirectXBackend() override { close(); }

  bool open(const WindowSettings& settings) override;
  void close() override;
  std::uint32_t window_id() const override { return 0; }
  bool full_screen() const override { return full_screen_; }
  bool shows_indices() const override { return false; }
  void load_colours(const PresentationColours&) override {}
  void take(const display::ScreenRecord& screen) override;
  void send() override;
  void repaint(display::ScreenRecord& screen) override;
  // The canvas keeps the last picture when the program has ended.
  bool keeps_picture_after_close() const override { return true; }
  void sample_keys(std::array<std::uint8_t, 128>& key_state) override;

 private:
  bool open_ = false;
  bool full_screen_ = false;
  std::array<std::uint32_t, 256> rgba_{};  // the palette as canvas pixels
  display::Palette rgba_palette_{};        // the palette rgba_ was made from
  bool rgba_made_ = false;
  std::vector<std::uint32_t> picture_;  // the converted page
  int width_ = 0;
  int height_ = 0;
  int band_first_ = 0;  // rows band_first_ to band_end_ (exclusive) of picture_
  int band_end_ = 0;    // are not on the canvas yet
};

}  // namespace window
