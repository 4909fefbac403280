#include "window/sdl/directx_backend.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "display/palette.h"
#include "window/convert_indices.h"
#include "window/sdl/render_driver.h"
#include "window/sdl/sdl_keys.h"
#include "window/sdl/sdl_window.h"

namespace window {

namespace {

constexpr int FULL_SCREEN_HEIGHTS[] = {240, 480, 600, 768, 1024};

// The next taller mode height to try, or 0 when there is none.
int next_mode_height(int height) {
  for (const int h : FULL_SCREEN_HEIGHTS) {
    if (h > height) return h;
  }
  return 0;
}

std::uint32_t argb(std::uint32_t palette_entry) {
  return 0xFF000000u | (std::uint32_t{display::red_of(palette_entry)} << 16) |
         (std::uint32_t{display::green_of(palette_entry)} << 8) | display::blue_of(palette_entry);
}

}  // namespace

bool find_full_screen_mode(int display, int width_px, int height_px, int refresh_hz,
                           SDL_DisplayMode& mode) {
  const int count = SDL_GetNumDisplayModes(display);
  for (int h = height_px; h != 0 && h <= 1024; h = next_mode_height(h)) {
    // Displays no longer offer 8-bit modes: any depth will do, the palette
    // conversion does the rest.
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode candidate{};
      if (SDL_GetDisplayMode(display, i, &candidate) != 0) continue;
      if (candidate.w == width_px && candidate.h == h &&
          (refresh_hz == 0 || candidate.refresh_rate == refresh_hz)) {
        mode = candidate;
        return true;
      }
    }
  }
  return false;
}

// SDL's choice, or the software renderer where that choice would be OpenGL on
// a software rasteriser. The user's SDL_RENDER_DRIVER and the driver this
// back-end was asked for always win.
SDL_Renderer* DirectXBackend::create_renderer(SDL_Window* window) {
  const char* user_driver = std::getenv("SDL_RENDER_DRIVER");
  if (render_driver_ != nullptr) SDL_SetHint(SDL_HINT_RENDER_DRIVER, render_driver_);
  if (!may_choose_render_driver(render_driver_, user_driver)) {
    if (user_driver != nullptr && std::string_view(user_driver) == "software") {
      return create_software_renderer(window);
    }
    return SDL_CreateRenderer(window, -1, 0);
  }
  if (software_ == Software::unknown && x_server_lacks_direct_rendering(window)) {
    software_ = Software::yes;
  }
  if (software_ == Software::yes) return create_software_renderer(window);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr || software_ == Software::no) return renderer;
  SDL_RendererInfo info{};
  const bool opengl = SDL_GetRendererInfo(renderer, &info) == 0 &&
                      std::string_view(info.name).starts_with("opengl");
  if (!opengl_in_software(opengl ? info.name : "", opengl ? current_gl_renderer() : "")) {
    software_ = Software::no;
    return renderer;
  }
  software_ = Software::yes;
  SDL_DestroyRenderer(renderer);
  return create_software_renderer(window);
}

bool DirectXBackend::attach_renderer(SDL_Window* window, int picture_width, int picture_height) {
  renderer_ = create_renderer(window);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 picture_width, picture_height);
  }
  if (texture_ == nullptr) {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    return false;
  }
  // The picture is opaque: copying it over the window needs no blending.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  // A new texture holds nothing yet: the whole picture goes to it and is
  // shown at the next send, so a reopened window shows the last one at once.
  if (picture_width_ != picture_width ||
      picture_.size() != static_cast<std::size_t>(picture_width) * picture_height) {
    picture_.assign(static_cast<std::size_t>(picture_width) * picture_height, 0xFF000000u);
    picture_width_ = picture_width;
  }
  band_first_ = 0;
  band_end_ = picture_height;
  show_ = true;
  return true;
}

bool DirectXBackend::open(const WindowSettings& settings) {
  if (settings.flags & display::FLAG_OPENGL && render_driver_ == nullptr) return false;
  if (settings.flags & display::FLAG_FULL_SCREEN) return open_full_screen(settings);
  target_ = {0, 0, settings.width_px, settings.height_px};
  window_ = open_centred_window(settings, [&](SDL_Window* window) {
    return attach_renderer(window, settings.width_px, settings.height_px);
  });
  if (window_ != nullptr) held_keys_.watch(window_);
  return window_ != nullptr;
}

bool DirectXBackend::open_full_screen(const WindowSettings& settings) {
  SDL_DisplayMode mode{};
  if (!find_full_screen_mode(0, settings.width_px, settings.height_px, settings.refresh_hz, mode)) {
    return false;
  }
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             mode.w, mode.h, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
  if (window_ == nullptr) return false;
  if (SDL_SetWindowDisplayMode(window_, &mode) != 0 ||
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0 ||
      !attach_renderer(window_, settings.width_px, settings.height_px)) {
    close();
    return false;
  }
  dress_window(window_);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  // A taller mode shows the picture centred vertically.
  target_ = {0, (mode.h - settings.height_px) / 2, settings.width_px, settings.height_px};
  full_screen_ = true;
  held_keys_.watch(window_);
  return true;
}

void DirectXBackend::close() {
  held_keys_.stop_watching();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  // Destroying a full-screen window puts the desktop's display mode back.
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  full_screen_ = false;
  band_first_ = band_end_ = 0;
  show_ = false;
}

void DirectXBackend::take(const display::ScreenRecord& screen) {
  if (renderer_ == nullptr || screen.width != picture_width_ ||
      picture_.size() < static_cast<std::size_t>(screen.width) * screen.height) {
    return;
  }
  if (!argb_made_ || screen.palette != argb_palette_) {
    std::transform(screen.palette.begin(), screen.palette.end(), argb_.begin(), argb);
    argb_palette_ = screen.palette;
    argb_made_ = true;
  }
  for (int y = 0; y < screen.height; ++y) {
    if (!screen.redraw_marks[y]) continue;
    convert_indices(screen.visible + static_cast<std::size_t>(y) * screen.pitch,
                    picture_.data() + static_cast<std::size_t>(y) * picture_width_, argb_.data(),
                    screen.width);
    if (band_first_ == band_end_) {
      band_first_ = y;
      band_end_ = y + 1;
    } else {
      band_first_ = std::min(band_first_, y);
      band_end_ = std::max(band_end_, y + 1);
    }
    show_ = true;
  }
}

void DirectXBackend::send() {
  if (renderer_ == nullptr) return;
  if (band_end_ > band_first_) {
    // Rows between two runs of marked rows go too: they are unchanged in the
    // picture, and one upload costs less than several.
    const SDL_Rect band{0, band_first_, picture_width_, band_end_ - band_first_};
    SDL_UpdateTexture(texture_, &band,
                      picture_.data() + static_cast<std::size_t>(band_first_) * picture_width_,
                      picture_width_ * static_cast<int>(sizeof(std::uint32_t)));
    band_first_ = band_end_ = 0;
  }
  if (show_) show_picture();
}

void DirectXBackend::show_picture() {
  // In a window the picture covers the whole drawing area; a taller display
  // mode has black bars above and below it.
  if (full_screen_) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  SDL_RenderCopy(renderer_, texture_, nullptr, &target_);
  SDL_RenderPresent(renderer_);
  show_ = false;
}

void DirectXBackend::repaint(display::ScreenRecord&) {
  show_ = renderer_ != nullptr;
}

void DirectXBackend::sample_keys(std::array<std::uint8_t, 128>& key_state) {
  sample_sdl_by_position(held_keys_.keyboard(), key_state);
}

}  // namespace window
