// The game's window on Windows, as both window back-ends show it: a window
// with a fixed frame around a drawing area of the screen's size, centred on
// the desktop, or a borderless window over the whole screen for full screen.
#pragma once

#include <windows.h>

#include <cstdint>

#include "window/backend.h"

namespace window {

// The window class every game window belongs to.
inline constexpr const char* GAME_WINDOW_CLASS = "paddleball";

struct GameWindowStyle {
  bool maximize_control = false;  // "DirectX" unless the no-switch flag is set
  bool full_screen = false;       // a borderless popup covering the whole screen, topmost
};

// Makes the game's window on the calling thread (the window thread): the
// arrow cursor, the "QZ_PROGRAM_ICON" icon resource (the default application
// icon when there is none), title settings.title, a drawing area of
// settings.width_px by settings.height_px, its outer rectangle centred on
// the desktop with floor halving; shown and brought to the foreground. Its
// messages become WindowEvents for the Win32WindowSystem started on this
// thread. nullptr when it cannot be made.
HWND open_game_window(const WindowSettings& settings, GameWindowStyle style);
void close_game_window(HWND window);

// The id WindowEvents and WindowBackend::window_id() use for a window; never
// 0 for a window.
std::uint32_t window_id_of(HWND window);

}  // namespace window
