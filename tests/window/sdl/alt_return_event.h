// The key press of Alt+Enter as SDL reports it, for tests that hand it to a
// window thread.
#pragma once

#include <SDL2/SDL.h>

namespace testing_support {

inline SDL_Event alt_return_event() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.scancode = SDL_SCANCODE_RETURN;
  event.key.keysym.sym = SDLK_RETURN;
  event.key.keysym.mod = KMOD_LALT;
  return event;
}

}  // namespace testing_support
