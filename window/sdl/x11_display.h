// What the window reads from the X server itself, beside SDL: the end of its
// connection, and the keys held on the keyboard.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <span>

#include "window/backend.h"

namespace window {

// While SDL video runs on X11: a connection to the X server that breaks is
// reported to on_display_lost as a display_lost event (which ends the
// program), instead of Xlib's exit from the window thread. Called on the
// window thread after SDL video started, and after it stopped.
void watch_x_connection(const WindowEventSink& on_display_lost);
void stop_watching_x_connection();

// The keyboard state indexed by SDL scancode, as SDL_GetKeyboardState gives it.
using SdlKeyboard = std::array<std::uint8_t, SDL_NUM_SCANCODES>;

// Reads the keys the X server holds down, through the window's own display
// connection, into keyboard. False where the window is not on X11, or the
// server's key codes are not the evdev ones: then only SDL's own state,
// built from key events, is there to read.
bool read_x_held_keys(SDL_Window* window, SdlKeyboard& keyboard);

// The held keys to sample, indexed by SDL scancode. SDL builds its state from
// the key events of the window that has the focus, so it lacks a key that was
// already down when the focus came (at the window's start, or back from
// another window). From each such moment on, the X server's key map is asked
// instead, every cycle, until it shows no key down; from then on every press
// and release reaches the window as an event, and SDL's state is the same as
// the server's without a round trip each cycle.
class HeldKeys {
 public:
  ~HeldKeys() { stop_watching(); }

  // From a window's opening to its closing: the focus coming to it.
  void watch(SDL_Window* window);
  void stop_watching();

  // Asks the X server where needed, a round trip: done before the cycle
  // takes the lock.
  void fetch();
  std::span<const std::uint8_t> keyboard() const;

 private:
  static int SDLCALL on_event(void* self, SDL_Event* event);

  SDL_Window* window_ = nullptr;
  SdlKeyboard keys_{};
  bool from_x_ = false;
  bool ask_x_ = false;  // SDL's state may lack keys held since the focus came
};

// The SDL scancode of an X key code on a server with evdev key codes
// (the Linux input code plus 8), SDL_SCANCODE_UNKNOWN for keys no set-1
// code stands for.
SDL_Scancode scancode_of_x_keycode(int keycode);

}  // namespace window
