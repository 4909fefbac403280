/*
 * Decides whether DirectXBackend may pick its own renderer, detects OpenGL running on the
 * processor, and builds SDL's software renderer. create_renderer asks may_choose_render_driver
 * first, then x_server_lacks_direct_rendering before any renderer exists. Only after making SDL's
 * default renderer does it check opengl_in_software with current_gl_renderer's string.
 */
#include "window/sdl/render_driver.h"

#include <SDL2/SDL_syswm.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace window {

namespace {

bool named(const char* driver) {
  // A null or empty name counts as no driver named.
  return driver != nullptr && driver[0] != '\0';
}

std::string lower(std::string_view text) {
  std::string out(text);
  // Each char goes through unsigned char because tolower is undefined for negative values other
  // than EOF.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

bool may_choose_render_driver(const char* asked_driver, const char* user_driver) {
  return !named(asked_driver) && !named(user_driver);
}

bool opengl_in_software(std::string_view renderer_name, std::string_view gl_renderer) {
  // Renderers other than OpenGL are never taken as software.
  if (!renderer_name.starts_with("opengl")) return false;  // opengl, opengles2, opengles
  // Mesa's rasterisers on the processor: llvmpipe, softpipe, and the older
  // swrast ("Software Rasterizer").
  const std::string text = lower(gl_renderer);
  constexpr std::array<std::string_view, 4> SOFTWARE = {"llvmpipe", "softpipe", "swrast",
                                                        "software rasterizer"};
  return std::any_of(SOFTWARE.begin(), SOFTWARE.end(),
                     [&](std::string_view name) { return text.find(name) != std::string::npos; });
}

bool x_server_lacks_direct_rendering(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // Without window info, or off X, nothing is known, so false leaves the decision to the OpenGL
  // check after the renderer is made.
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    // Any one of these extensions is taken to mean direct rendering.
    if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error)) return false;
  }
  return true;
#else
  (void)window;
  return false;
#endif
}

std::string current_gl_renderer() {
  // With no current context the result is "", and opengl_in_software("...", "") is false, so the
  // renderer is kept.
  if (SDL_GL_GetCurrentContext() == nullptr) return "";
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned GL_RENDERER_NAME = 0x1F01;  // GL_RENDERER
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return "";
  const unsigned char* name = get_string(GL_RENDERER_NAME);
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* create_software_renderer(SDL_Window* window) {
  // Otherwise SDL shows the window surface through OpenGL, loading the very
  // rasteriser this renderer is meant to avoid.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const int count = SDL_GetNumRenderDrivers();
  for (int i = 0; i < count; ++i) {
    SDL_RendererInfo info{};
    // The driver is found by name to get its index; passing that index to SDL_CreateRenderer makes
    // exactly that driver.
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string_view(info.name) == "software") {
      return SDL_CreateRenderer(window, i, 0);
    }
  }
  // When SDL has no driver named software, the caller gets nullptr and attach_renderer fails.
  return nullptr;
}

}  // namespace window
