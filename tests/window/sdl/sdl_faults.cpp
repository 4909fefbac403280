/*
 * Stands in for SDL calls so a test can make chosen ones fail and can count the windows,
 * renderers, textures and palettes still alive. A mutex guards the fault list, the attempt label
 * and the 800 by 600 flag, which the test sets through inject, set_attempt and offer_800x600. Each
 * failing wrapper first asks fails, which matches the function name and the label of the attempt
 * in progress. Creation wrappers bump an atomic count only when SDL really made the object, and
 * destroy wrappers lower it for any non-null pointer, so alive gives the net count. The
 * display-mode wrappers add one mode just past SDL's own list.
 */
#include "tests/window/sdl/sdl_faults.h"

#include <SDL2/SDL.h>

#include <mutex>

namespace sdl_faults {

namespace {

std::mutex mutex;  // the faults, the attempt and the mode offer
std::vector<Fault> faults;
std::string attempt;
bool offers_800x600 = false;
// Atomic so failed_calls can read it without taking the mutex.
std::atomic<int> failures{0};
// Net counts of objects made through the wrappers: raised on each non-null creation result and
// lowered on each non-null destroy argument.
std::atomic<int> windows{0};
std::atomic<int> renderers{0};
std::atomic<int> textures{0};
std::atomic<int> palettes{0};

// True when this call of `function` is to fail; counts it.
bool fails(const char* function) {
  std::lock_guard lock(mutex);
  for (const Fault& fault : faults) {
    // The first matching fault decides the call, so later entries are not looked at and each
    // failed call counts once.
    if (fault.function == function && attempt.find(fault.during) != std::string::npos) {
      ++failures;
      // Sets SDL's error text so that a caller reading SDL_GetError after the failure finds a
      // message, as it would after a real one.
      SDL_SetError("%s failed by injection", function);
      return true;
    }
  }
  return false;
}

bool offers_extra_mode() {
  std::lock_guard lock(mutex);
  return offers_800x600;
}

}  // namespace

void inject(std::vector<Fault> new_faults) {
  std::lock_guard lock(mutex);
  faults = std::move(new_faults);
  // Only the failure count is cleared; the object counts go on across injections so leaks from
  // earlier attempts still show.
  failures = 0;
}

void set_attempt(std::string label) {
  std::lock_guard lock(mutex);
  attempt = std::move(label);
}

void offer_800x600(bool offer) {
  std::lock_guard lock(mutex);
  offers_800x600 = offer;
}

int failed_calls() {
  return failures;
}

Alive alive() {
  // Fills the fields in Alive's declared order: windows, renderers, textures, palettes.
  return {windows, renderers, textures, palettes};
}

}  // namespace sdl_faults

using sdl_faults::fails;

// The wrapped functions: __wrap_F stands in for F in the window library, and
// __real_F is SDL's own.
extern "C" {

int __real_SDL_InitSubSystem(Uint32 flags);
SDL_Window* __real_SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags);
void __real_SDL_DestroyWindow(SDL_Window* window);
SDL_Renderer* __real_SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags);
void __real_SDL_DestroyRenderer(SDL_Renderer* renderer);
SDL_Texture* __real_SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w,
                                      int h);
void __real_SDL_DestroyTexture(SDL_Texture* texture);
SDL_Surface* __real_SDL_GetWindowSurface(SDL_Window* window);
SDL_Palette* __real_SDL_AllocPalette(int count);
void __real_SDL_FreePalette(SDL_Palette* palette);
int __real_SDL_GetNumDisplayModes(int display);
int __real_SDL_GetDisplayMode(int display, int index, SDL_DisplayMode* mode);
int __real_SDL_SetWindowDisplayMode(SDL_Window* window, const SDL_DisplayMode* mode);
int __real_SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags);

int __wrap_SDL_InitSubSystem(Uint32 flags) {
  if (fails("SDL_InitSubSystem")) return -1;
  return __real_SDL_InitSubSystem(flags);
}

SDL_Window* __wrap_SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  if (fails("SDL_CreateWindow")) return nullptr;
  SDL_Window* window = __real_SDL_CreateWindow(title, x, y, w, h, flags);
  // An injected failure returns before SDL is reached, so nothing was made and nothing is counted.
  if (window != nullptr) ++sdl_faults::windows;
  return window;
}

void __wrap_SDL_DestroyWindow(SDL_Window* window) {
  // Ignoring null keeps the count balanced when a caller destroys a handle it never got.
  if (window != nullptr) --sdl_faults::windows;
  __real_SDL_DestroyWindow(window);
}

SDL_Renderer* __wrap_SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
  if (fails("SDL_CreateRenderer")) return nullptr;
  SDL_Renderer* renderer = __real_SDL_CreateRenderer(window, index, flags);
  if (renderer != nullptr) ++sdl_faults::renderers;
  return renderer;
}

void __wrap_SDL_DestroyRenderer(SDL_Renderer* renderer) {
  if (renderer != nullptr) --sdl_faults::renderers;
  __real_SDL_DestroyRenderer(renderer);
}

SDL_Texture* __wrap_SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w,
                                      int h) {
  if (fails("SDL_CreateTexture")) return nullptr;
  SDL_Texture* texture = __real_SDL_CreateTexture(renderer, format, access, w, h);
  if (texture != nullptr) ++sdl_faults::textures;
  return texture;
}

void __wrap_SDL_DestroyTexture(SDL_Texture* texture) {
  if (texture != nullptr) --sdl_faults::textures;
  __real_SDL_DestroyTexture(texture);
}

// Fails on demand but is not counted, as the caller never destroys this surface through a wrapped
// call.
SDL_Surface* __wrap_SDL_GetWindowSurface(SDL_Window* window) {
  if (fails("SDL_GetWindowSurface")) return nullptr;
  return __real_SDL_GetWindowSurface(window);
}

SDL_Palette* __wrap_SDL_AllocPalette(int count) {
  if (fails("SDL_AllocPalette")) return nullptr;
  SDL_Palette* palette = __real_SDL_AllocPalette(count);
  if (palette != nullptr) ++sdl_faults::palettes;
  return palette;
}

void __wrap_SDL_FreePalette(SDL_Palette* palette) {
  if (palette != nullptr) --sdl_faults::palettes;
  __real_SDL_FreePalette(palette);
}

int __wrap_SDL_GetNumDisplayModes(int display) {
  const int count = __real_SDL_GetNumDisplayModes(display);
  // A negative count is SDL's error and passes through unchanged; otherwise one more is reported,
  // e.g. a display with 1 real mode reports 2.
  return count >= 0 && sdl_faults::offers_extra_mode() ? count + 1 : count;
}

int __wrap_SDL_GetDisplayMode(int display, int index, SDL_DisplayMode* mode) {
  // The real count, not the wrapped one, gives the index of the added mode: with 1 real mode,
  // index 1 is the 800 by 600 one.
  const int real_count = __real_SDL_GetNumDisplayModes(display);
  if (index != real_count || !sdl_faults::offers_extra_mode()) {
    return __real_SDL_GetDisplayMode(display, index, mode);
  }
  // Starts from the desktop mode so format and refresh rate are real ones, then changes only the
  // size.
  if (SDL_GetDesktopDisplayMode(display, mode) != 0) return -1;
  mode->w = 800;
  mode->h = 600;
  return 0;
}

// Fails with -1, the value SDL returns on error, so the caller takes its error path.
int __wrap_SDL_SetWindowDisplayMode(SDL_Window* window, const SDL_DisplayMode* mode) {
  if (fails("SDL_SetWindowDisplayMode")) return -1;
  return __real_SDL_SetWindowDisplayMode(window, mode);
}

int __wrap_SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
  if (fails("SDL_SetWindowFullscreen")) return -1;
  return __real_SDL_SetWindowFullscreen(window, flags);
}

}  // extern "C"
