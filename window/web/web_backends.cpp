// The window-thread back-ends in a browser page: "DirectX" and "GDI" on the
// page's canvas; "OpenGL", for screens that ask for OpenGL, has no drawing
// of its own here and refuses.
#include <memory>

#include "window/backend.h"
#include "window/web/directx_backend.h"
#include "window/web/gdi_backend.h"
#include "window/web/web_system.h"
#include "window/window_thread.h"

namespace window {

std::unique_ptr<display::DisplayLink> start_directx(const display::DisplayRequest& request,
                                                    display::ScreenRecord& screen) {
  if (request.flags & display::FLAG_OPENGL) return nullptr;
  return start_window_thread(std::make_unique<WebWindowSystem>(),
                             std::make_unique<DirectXBackend>(), request, screen);
}

std::unique_ptr<display::DisplayLink> start_gdi(const display::DisplayRequest& request,
                                                display::ScreenRecord& screen) {
  if (request.flags & (display::FLAG_FULL_SCREEN | display::FLAG_OPENGL)) return nullptr;
  return start_window_thread(std::make_unique<WebWindowSystem>(), std::make_unique<GdiBackend>(),
                             request, screen);
}

std::unique_ptr<display::DisplayLink> start_opengl(const display::DisplayRequest&,
                                                   display::ScreenRecord&) {
  return nullptr;
}

}  // namespace window
