// The window-thread back-ends on SDL: "DirectX" on SDL's renderer, "GDI" on
// its window surface, "OpenGL" as "DirectX" on SDL's OpenGL renderer for
// screens that ask for OpenGL.
#include <memory>

#include "window/backend.h"
#include "window/sdl/directx_backend.h"
#include "window/sdl/gdi_backend.h"
#include "window/sdl/sdl_system.h"
#include "window/window_thread.h"

namespace window {

std::unique_ptr<display::DisplayLink> start_directx(const display::DisplayRequest& request,
                                                    display::ScreenRecord& screen) {
  if (request.flags & display::FLAG_OPENGL) return nullptr;
  return start_window_thread(std::make_unique<SdlWindowSystem>(),
                             std::make_unique<DirectXBackend>(), request, screen);
}

std::unique_ptr<display::DisplayLink> start_gdi(const display::DisplayRequest& request,
                                                display::ScreenRecord& screen) {
  if (request.flags & (display::FLAG_FULL_SCREEN | display::FLAG_OPENGL)) return nullptr;
  return start_window_thread(std::make_unique<SdlWindowSystem>(), std::make_unique<GdiBackend>(),
                             request, screen);
}

std::unique_ptr<display::DisplayLink> start_opengl(const display::DisplayRequest& request,
                                                   display::ScreenRecord& screen) {
  if (!(request.flags & display::FLAG_OPENGL)) return nullptr;
  return start_window_thread(std::make_unique<SdlWindowSystem>(),
                             std::make_unique<DirectXBackend>("opengl"), request, screen);
}

}  // namespace window
