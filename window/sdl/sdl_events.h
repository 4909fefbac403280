// SDL's events in the window's own terms.
#pragma once

#include <SDL2/SDL_events.h>

#include "window/backend.h"

namespace window {

// Hands the window events that one SDL event stands for to sink: none, one,
// or one per character of a text.
void translate_sdl_event(const SDL_Event& event, const WindowEventSink& sink);

}  // namespace window
