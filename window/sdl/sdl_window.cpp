/*
 * Opens and dresses the SDL window. open_centred_window creates it hidden, lets the caller attach
 * a surface, then dresses, shows, centres and raises it. centre polls for the window manager's
 * frame for up to FRAME_WAIT_MS, so that the outer rectangle, not only the drawing area, is
 * centred on the window's display.
 */
#include "window/sdl/sdl_window.h"

#include "window/placement.h"
#include "window/program_icon.h"
#include "window/sdl/sdl_video.h"

namespace window {

namespace {

// In milliseconds; with a 5 ms pause per try that is about twenty polls.
constexpr Uint32 FRAME_WAIT_MS = 100;

// On X11 the frame is known only once the window manager has framed the
// shown window; without a window manager it stays zero. A video driver that
// cannot tell the frame at all is not waited for.
void wait_for_frame(SDL_Window* window, int& top, int& left, int& bottom, int& right) {
  const Uint32 start = SDL_GetTicks();
  do {
    SDL_PumpEvents();
    top = left = bottom = right = 0;
    // A nonzero result means the driver cannot report borders, so the wait ends at once.
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) break;
    // Any nonzero border means the frame is known.
    if ((top | left | bottom | right) != 0) return;
    SDL_Delay(5);
  } while (SDL_GetTicks() - start < FRAME_WAIT_MS);
  // Reached on timeout or on a driver without borders: centre then treats the window as frameless.
  top = left = bottom = right = 0;
}

void centre(SDL_Window* window) {
  int top = 0, left = 0, bottom = 0, right = 0;
  wait_for_frame(window, top, left, bottom, right);
  SDL_Rect desktop{};
  const int display = SDL_GetWindowDisplayIndex(window);
  // A failed display index falls back to display 0; if the bounds cannot be read, the window stays
  // where SDL put it.
  if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &desktop) != 0) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  // The outer size adds the borders to the drawing area, so the whole frame is centred.
  const int outer_left = centred_position(desktop.x, desktop.w, left + width + right);
  const int outer_top = centred_position(desktop.y, desktop.h, top + height + bottom);
  // SDL places the drawing area's corner.
  SDL_SetWindowPosition(window, outer_left + left, outer_top + top);
}

}  // namespace

void dress_window(SDL_Window* window) {
  if (SDL_Cursor* arrow = arrow_cursor()) SDL_SetCursor(arrow);
  if (&QZ_PROGRAM_ICON == nullptr || QZ_PROGRAM_ICON.argb == nullptr) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(QZ_PROGRAM_ICON.argb), QZ_PROGRAM_ICON.width_px,
      QZ_PROGRAM_ICON.height_px, 32, QZ_PROGRAM_ICON.width_px * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

SDL_Window* open_centred_window(const WindowSettings& settings,
                                const std::function<bool(SDL_Window*)>& attach_surface) {
  SDL_Window* window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       settings.width_px, settings.height_px, SDL_WINDOW_HIDDEN);
  if (window == nullptr) return nullptr;
  // The window is destroyed on failure, so the caller has nothing to clean up.
  if (!attach_surface(window)) {
    SDL_DestroyWindow(window);
    return nullptr;
  }
  dress_window(window);
  // Shown before centring, because the frame exists only once the window manager has framed a
  // shown window.
  SDL_ShowWindow(window);
  centre(window);
  SDL_RaiseWindow(window);
  return window;
}

}  // namespace window
