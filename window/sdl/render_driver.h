// Which SDL renderer "DirectX" draws with. SDL picks OpenGL first, which is
// right on a machine with a GPU. Where OpenGL is a software rasteriser (a
// machine without a GPU, or any Xvfb), SDL's own software renderer shows the
// same picture for a fraction of the time and memory.
#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <string_view>

namespace window {

// True when the back-end may pick the render driver itself: neither the
// back-end (asked_driver) nor the user (user_driver, SDL_RENDER_DRIVER) named
// one. Either may be nullptr; an empty name names nothing.
bool may_choose_render_driver(const char* asked_driver, const char* user_driver);

// True when the renderer SDL made is OpenGL drawn in software on the
// processor: renderer_name as SDL reports it, gl_renderer the GL_RENDERER
// string of its context ("" when it has none).
bool opengl_in_software(std::string_view renderer_name, std::string_view gl_renderer);

// True when the window's X server offers no direct rendering (none of DRI3,
// DRI2 and NVIDIA's GLX), so that its OpenGL can only be a software
// rasteriser. Asking OpenGL itself would load the rasteriser, some 60 MiB.
// False off X, where only OpenGL can tell.
bool x_server_lacks_direct_rendering(SDL_Window* window);

// The GL_RENDERER string of the OpenGL context current on this thread, or ""
// when there is none.
std::string current_gl_renderer();

// Makes SDL's software renderer for the window, drawing into the window
// surface that goes to the display through shared memory; nullptr when it
// cannot.
SDL_Renderer* create_software_renderer(SDL_Window* window);

}  // namespace window
