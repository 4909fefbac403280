// The window-thread back-ends on Windows: "DirectX" on DirectDraw and
// DirectInput, "GDI" on a device-independent bitmap, "OpenGL" as "DirectX"
// for screens that ask for OpenGL.
#include <memory>

#include "window/backend.h"
#include "window/win32/directx_backend.h"
#include "window/win32/gdi_backend.h"
#include "window/win32/win32_system.h"
#include "window/window_thread.h"

namespace window {

std::unique_ptr<display::DisplayLink> start_directx(const display::DisplayRequest& request,
                                                    display::ScreenRecord& screen) {
  // Declines screens that ask for OpenGL, leaving them to start_opengl; nullptr means no window
  // thread was started.
  if (request.flags & display::FLAG_OPENGL) return nullptr;
  // Each start gets a window system and back-end of its own, handed to start_window_thread.
  return start_window_thread(std::make_unique<Win32WindowSystem>(),
                             std::make_unique<DirectXBackend>(), request, screen);
}

std::unique_ptr<display::DisplayLink> start_gdi(const display::DisplayRequest& request,
                                                display::ScreenRecord& screen) {
  // GDI has neither full screen nor OpenGL, so either flag makes it decline before any thread
  // starts.
  if (request.flags & (display::FLAG_FULL_SCREEN | display::FLAG_OPENGL)) return nullptr;
  return start_window_thread(std::make_unique<Win32WindowSystem>(), std::make_unique<GdiBackend>(),
                             request, screen);
}

std::unique_ptr<display::DisplayLink> start_opengl(const display::DisplayRequest& request,
                                                   display::ScreenRecord& screen) {
  if (!(request.flags & display::FLAG_OPENGL)) return nullptr;
  // The DirectX back-end, built with true, serves OpenGL requests; with 498 this means a request
  // reaches at most one of the two.
  return start_window_thread(std::make_unique<Win32WindowSystem>(),
                             std::make_unique<DirectXBackend>(true), request, screen);
}

}  // namespace window
