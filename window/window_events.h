// How the window thread answers the window's events: activation, the close
// request, Alt+Enter and maximize, key presses and characters, repaints, and
// the display going away.
#pragma once

#include <cstdint>

#include "display/screen.h"
#include "window/backend.h"

namespace window {

struct WindowState {
  bool active = false;  // this program is the active application
  int flags = 0;        // the window flags in force
  // The id of the window shown now; events of a window closed before (such
  // as its late focus loss after a switch) are ignored. 0 takes all.
  std::uint32_t window_id = 0;
};

// What an event asks of the back-end, beyond what handle_event does itself.
enum class EventAction { none, switch_mode, repaint };

// Handles one event: updates the active flag, the key-state table, the key
// queue and the redraw marks. Called on the window thread with the lock held,
// but for display_lost, which may come from any call of the window system and
// ends the program without touching the screen.
EventAction handle_event(const WindowEvent& event, WindowState& state,
                         display::ScreenRecord& screen);

}  // namespace window
