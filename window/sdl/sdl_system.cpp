/*
 * Forwards the window-system interface to SDL: start keeps the event sink and starts SDL video
 * with it as the receiver for a lost display, take_events passes each pending SDL event through
 * translate_sdl_event to that sink, and stop ends video and drops the sink.
 */
#include "window/sdl/sdl_system.h"

#include <SDL2/SDL.h>

#include "window/sdl/sdl_events.h"
#include "window/sdl/sdl_video.h"

namespace window {

bool SdlWindowSystem::start(WindowEventSink sink) {
  sink_ = std::move(sink);
  if (start_sdl_video(sink_)) return true;
  // A failed start keeps no sink behind.
  sink_ = nullptr;
  return false;
}

void SdlWindowSystem::stop() {
  stop_sdl_video();
  sink_ = nullptr;
}

void SdlWindowSystem::raise_thread_priority() {
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);  // a refusal is fine
}

bool SdlWindowSystem::screen_saver_on() {
  return SDL_IsScreenSaverEnabled();
}

void SdlWindowSystem::set_screen_saver(bool on) {
  if (on) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

void SdlWindowSystem::take_events() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) translate_sdl_event(event, sink_);
}

}  // namespace window
