// The choice of SDL renderer for "DirectX": OpenGL drawn in software gives
// way to SDL's software renderer, unless a driver was named.
#include "window/sdl/render_driver.h"

#include <gtest/gtest.h>

namespace {

struct SoftwareCase {
  const char* renderer;
  const char* gl_renderer;
  bool software;
};

TEST(RenderDriverTest, OpenGLOnASoftwareRasteriserIsFound) {
  const SoftwareCase cases[] = {
      {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"opengles2", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"opengl", "softpipe", true},
      {"opengl", "Mesa X11 swrast", true},
      {"opengl", "Software Rasterizer", true},
      {"opengl", "LLVMPIPE", true},
      // GPUs keep their accelerated renderer.
      {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
      {"opengl", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"opengl", "virgl", false},
      // No string to go by: keep what SDL chose.
      {"opengl", "", false},
      // Not OpenGL: a name that merely looks like a rasteriser's says nothing.
      {"software", "", false},
      {"software", "llvmpipe", false},
      {"vulkan", "llvmpipe", false},
  };
  for (const SoftwareCase& c : cases) {
    EXPECT_EQ(window::opengl_in_software(c.renderer, c.gl_renderer), c.software)
        << c.renderer << " / " << c.gl_renderer;
  }
}

struct NamedCase {
  const char* asked;  // by the back-end ("OpenGL" asks for "opengl")
  const char* user;   // SDL_RENDER_DRIVER
  bool may_choose;
};

TEST(RenderDriverTest, ANamedDriverAlwaysWins) {
  const NamedCase cases[] = {
      {nullptr, nullptr, true},   {nullptr, "", true},  // set to nothing names nothing
      {"", nullptr, true},        {nullptr, "opengl", false},    {nullptr, "software", false},
      {"opengl", nullptr, false}, {"opengl", "software", false},
  };
  for (const NamedCase& c : cases) {
    EXPECT_EQ(window::may_choose_render_driver(c.asked, c.user), c.may_choose)
        << (c.asked ? c.asked : "(none)") << " / " << (c.user ? c.user : "(unset)");
  }
}

}  // namespace
