/*
 * Registers the game's window class once and then creates the game window in one of two forms.
 * Windowed, it has a fixed caption frame sized by AdjustWindowRectEx so the drawing area matches
 * the requested size, and it is centred on the primary screen. Full screen, it is a topmost popup
 * that covers the whole primary screen. close_game_window and window_id_of act on the handle that
 * open_game_window returns.
 */
#include "window/win32/win32_window.h"

#include "window/placement.h"
#include "window/win32/win32_system.h"

namespace window {

namespace {

// Without WS_THICKFRAME the frame cannot be resized by dragging; WS_MAXIMIZEBOX is added only when
// the style asks for it.
constexpr DWORD WINDOW_FRAME = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

HICON program_icon(HINSTANCE instance) {
  // A null result, when the module lacks this resource, falls through to the stock application
  // icon.
  if (HICON icon = LoadIconA(instance, "QZ_PROGRAM_ICON")) return icon;
  return LoadIconA(nullptr, IDI_APPLICATION);
}

// Registers the class once per process; a class left from an earlier
// registration serves as well.
bool register_class(HINSTANCE instance) {
  // The lambda runs on the first call only, so its outcome, success or failure, is the answer for
  // every later call in the process.
  static const bool registered = [instance] {
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = game_window_procedure;
    window_class.hInstance = instance;
    window_class.hIcon = program_icon(instance);
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // Black until the first picture arrives.
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    window_class.lpszClassName = GAME_WINDOW_CLASS;
    return RegisterClassExA(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

}  // namespace

HWND open_game_window(const WindowSettings& settings, GameWindowStyle style) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!register_class(instance)) return nullptr;
  const int screen_width = GetSystemMetrics(SM_CXSCREEN);
  const int screen_height = GetSystemMetrics(SM_CYSCREEN);
  DWORD frame = WINDOW_FRAME;
  DWORD extended_frame = 0;
  // Full screen keeps this rectangle unchanged: the whole primary screen.
  RECT outer{0, 0, screen_width, screen_height};
  if (style.full_screen) {
    frame = WS_POPUP;
    extended_frame = WS_EX_TOPMOST;
  } else {
    if (style.maximize_control) frame |= WS_MAXIMIZEBOX;
    RECT area{0, 0, settings.width_px, settings.height_px};
    // This turns the wanted drawing area into the outer rectangle, whose left and top go negative,
    // so the sizes are taken as differences.
    if (!AdjustWindowRectEx(&area, frame, FALSE, extended_frame)) return nullptr;
    const int outer_width = area.right - area.left;
    const int outer_height = area.bottom - area.top;
    // With floor halving, a 1920-wide screen and a 647-wide window give left 636.
    outer.left = centred_position(0, screen_width, outer_width);
    outer.top = centred_position(0, screen_height, outer_height);
    outer.right = outer.left + outer_width;
    outer.bottom = outer.top + outer_height;
  }
  HWND window = CreateWindowExA(extended_frame, GAME_WINDOW_CLASS, settings.title.c_str(), frame,
                                outer.left, outer.top, outer.right - outer.left,
                                outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return nullptr;
  // The frame lacks WS_VISIBLE, so the window stays hidden until this call.
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  return window;
}

void close_game_window(HWND window) {
  if (window != nullptr) DestroyWindow(window);
}

std::uint32_t window_id_of(HWND window) {
  // Window handles are 32-bit values, on 64-bit Windows too.
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window));
}

}  // namespace window
