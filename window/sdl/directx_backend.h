// "DirectX": an SDL renderer with a streaming 32-bit texture. Each run of
// marked rows is converted through the screen palette into a picture of the
// back-end's own; the band of converted rows goes to the texture, which is
// then copied whole to the window, after the display lock is released. A
// cycle with no marked row leaves the window as it is. It can take the whole
// display in an exclusive 800 by H mode, and reads keys by their position on
// the keyboard. Where OpenGL is a software rasteriser it draws with SDL's
// software renderer instead, unless the user or the caller named a driver.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/palette.h"
#include "window/backend.h"
#include "window/sdl/x11_display.h"

namespace window {

class DirectXBackend final : public WindowBackend {
 public:
  // render_driver: the SDL render driver to ask for, or nullptr for SDL's choice.
  explicit DirectXBackend(const char* render_driver = nullptr) : render_driver_(render_driver) {}
  ~DirectXBackend() override { close(); }

  bool open(const WindowSettings& settings) override;
  void close() override;
  std::uint32_t window_id() const override { return window_ ? SDL_GetWindowID(window_) : 0; }
  bool full_screen() const override { return full_screen_; }
  bool shows_indices() const override { return false; }
  void load_colours(const PresentationColours&) override {}
  void take(const display::ScreenRecord& screen) override;
  void send() override;
  void repaint(display::ScreenRecord& screen) override;
  void fetch_keys() override { held_keys_.fetch(); }
  void sample_keys(std::array<std::uint8_t, 128>& key_state) override;

 private:
  enum class Software { unknown, yes, no };  // whether to draw with SDL's software renderer

  bool attach_renderer(SDL_Window* window, int picture_width, int picture_height);
  SDL_Renderer* create_renderer(SDL_Window* window);
  bool open_full_screen(const WindowSettings& settings);
  void show_picture();

  const char* render_driver_;
  Software software_ = Software::unknown;  // found out at the first open, kept for later ones
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::array<std::uint32_t, 256> argb_{};  // the palette as texture pixels
  display::Palette argb_palette_{};        // the palette argb_ was made from
  bool argb_made_ = false;
  std::vector<std::uint32_t> picture_;  // the converted page, as the texture's pixels
  int picture_width_ = 0;
  int band_first_ = 0;  // rows band_first_ to band_end_ (exclusive) of picture_ are not
  int band_end_ = 0;    // in the texture yet
  bool show_ = false;   // the texture is to be copied to the window at the next send
  SDL_Rect target_{};   // where the picture goes in the window or the display mode
  bool full_screen_ = false;
  HeldKeys held_keys_;
};

// Finds the exclusive display mode for a width by height picture: 800 by
// 600, 768, then 1024 rows at the requested rate. False when none is offered.
bool find_full_screen_mode(int display, int width_px, int height_px, int refresh_hz,
                           SDL_DisplayMode& mode);

}  // namespace window
