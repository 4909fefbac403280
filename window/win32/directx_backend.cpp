/*
 * Opens the DirectX back-end in three steps: the game window, then the DirectDraw display on it,
 * then the DirectInput keyboard. close() releases them in reverse order, so full screen is left
 * while the window still exists. Any failure after the window opens closes everything.
 */
#include "window/win32/directx_backend.h"

#include "window/win32/win32_window.h"

namespace window {

bool DirectXBackend::open(const WindowSettings& settings) {
  close();
  // A screen that asks for OpenGL is refused unless the back-end was built with opengl.
  if ((settings.flags & display::FLAG_OPENGL) != 0 && !opengl_) return false;
  const bool full_screen = (settings.flags & display::FLAG_FULL_SCREEN) != 0;
  GameWindowStyle style;
  style.maximize_control = (settings.flags & display::FLAG_NO_SWITCH) == 0;
  style.full_screen = full_screen;
  window_ = open_game_window(settings, style);
  if (window_ == nullptr) return false;
  const bool shown = full_screen
                         ? display_.open_full_screen(window_, settings.width_px, settings.height_px,
                                                     settings.refresh_hz)
                         : display_.open_window(window_, settings.width_px, settings.height_px);
  if (!shown || !keyboard_.open(window_)) {
    close();
    return false;
  }
  // full_screen_ is set only once every step has succeeded, so a failed open never reports full
  // screen.
  full_screen_ = full_screen;
  return true;
}

void DirectXBackend::close() {
  keyboard_.close();
  display_.close();  // leaves full screen before the window goes
  if (window_ != nullptr) close_game_window(window_);
  window_ = nullptr;
  full_screen_ = false;
}

std::uint32_t DirectXBackend::window_id() const {
  // 0 when no window is open.
  return window_ != nullptr ? window_id_of(window_) : 0;
}

}  // namespace window
