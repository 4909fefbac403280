/*
 * Names this platform's three back-ends, each with its start function, handed out as a span in
 * listed order.
 */
#include "window/backends.h"

#include "window/backend.h"

namespace window {

namespace {

constexpr BackendEntry BACKENDS[] = {
    {"DirectX", start_directx},
    {"GDI", start_gdi},
    {"OpenGL", start_opengl},
};

}  // namespace

std::span<const BackendEntry> window_backends() {
  return BACKENDS;
}

}  // namespace window
