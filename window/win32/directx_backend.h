// "DirectX": DirectDraw shows the screen, in a window with a maximize control
// (unless switching is off) or in an exclusive full-screen mode, and a
// DirectInput keyboard device reads keys by their position. Both libraries
// are loaded when the back-end opens, so a system without them only loses
// this back-end.
#pragma once

#include <windows.h>

#include "window/backend.h"
#include "window/win32/direct_draw.h"
#include "window/win32/direct_input.h"
#include "window/win32/directx_resources.h"

namespace window {

class DirectXBackend final : public WindowBackend {
 public:
  // opengl: the back-end serves screens that ask for OpenGL, and only those.
  explicit DirectXBackend(bool opengl = false) : DirectXBackend(opengl, nullptr) {}
  // faults: steps made to fail, for tests.
  DirectXBackend(bool opengl, DirectXFaults faults)
      : opengl_(opengl), display_(faults), keyboard_(faults) {}
  ~DirectXBackend() override { close(); }

  bool open(const WindowSettings& settings) override;
  void close() override;
  std::uint32_t window_id() const override;
  bool full_screen() const override { return full_screen_; }
  bool shows_indices() const override { return display_.shows_indices(); }
  void load_colours(const PresentationColours& colours) override { display_.load_colours(colours); }
  void take(const display::ScreenRecord& screen) override { display_.take(screen); }
  void send() override { display_.send(); }
  void repaint(display::ScreenRecord&) override { display_.repaint(); }
  void sample_keys(std::array<std::uint8_t, 128>& key_state) override {
    keyboard_.sample(key_state);
  }

  // The window open now, or nullptr.
  HWND window() const { return window_; }

 private:
  bool opengl_;
  DirectDrawDisplay display_;
  DirectInputKeyboard keyboard_;
  HWND window_ = nullptr;
  bool full_screen_ = false;
};

}  // namespace window
