#include "window/win32/win32_system.h"

#include <climits>
#include <optional>

#include "display/key_queue.h"
#include "window/code_page_437.h"
#include "window/key_codes.h"
#include "window/win32/win32_keys.h"
#include "window/win32/win32_window.h"

namespace window {

namespace {

// The system started on this thread: the window procedure runs on the thread
// that made the window, which is the one that started the system.
thread_local Win32WindowSystem* current_system = nullptr;

// Bits of a key message's lParam.
constexpr LPARAM EXTENDED_KEY = LPARAM{1} << 24;
constexpr LPARAM ALT_HELD = LPARAM{1} << 29;
constexpr LPARAM WAS_DOWN = LPARAM{1} << 30;

int repeat_count_of(LPARAM l_param) {
  return LOWORD(l_param);
}

bool is_down(int virtual_key) {
  return (GetKeyState(virtual_key) & 0x8000) != 0;
}

void keep(HWND window, WindowEventKind kind, std::uint32_t code = 0, int repeat_count = 1,
          bool auto_repeat = false) {
  if (current_system == nullptr) return;
  WindowEvent event{};
  event.kind = kind;
  event.window_id = window_id_of(window);
  event.code = code;
  event.repeat_count = repeat_count;
  event.auto_repeat = auto_repeat;
  current_system->keep(event);
}

// A character from the ANSI code page as its code page 437 byte, if it has one.
std::optional<unsigned char> code_page_437_of_ansi(unsigned char ansi) {
  const char byte = static_cast<char>(ansi);
  wchar_t wide = 0;
  if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1, &wide, 1) != 1) {
    return std::nullopt;  // half of a double-byte character
  }
  return unicode_to_code_page_437(static_cast<char32_t>(wide));
}

// A key press: Alt+Enter, or the special-key code it yields. Control
// characters (Enter, Tab, Ctrl+letter...) are left to the WM_CHAR that
// TranslateMessage makes of the same press, so each is queued once. True
// when the press must not get default handling.
bool on_key_down(HWND window, WPARAM w_param, LPARAM l_param) {
  const int virtual_key = static_cast<int>(w_param);
  // WM_SYSKEYDOWN says Alt is held; Ctrl+Alt presses come as WM_KEYDOWN.
  const bool alt = (l_param & ALT_HELD) != 0 || is_down(VK_MENU);
  if (virtual_key == VK_RETURN && alt) {
    keep(window, WindowEventKind::alt_enter, 0, 1, (l_param & WAS_DOWN) != 0);
    return true;
  }
  // The keypad's virtual key already shows whether Num Lock (and Shift)
  // made a key a digit or a cursor key.
  const KeyModifiers modifiers{.shift = is_down(VK_SHIFT),
                               .ctrl = is_down(VK_CONTROL),
                               .alt = alt,
                               .num_lock = is_keypad_digit(virtual_key)};
  const auto code =
      key_press_code(key_of_virtual_key(virtual_key, (l_param & EXTENDED_KEY) != 0), modifiers);
  if (code && *code > 0xFF) {
    keep(window, WindowEventKind::key_press, *code, repeat_count_of(l_param));
  }
  // F10 and Alt would open the window menu, Alt+F4 would close the window.
  return virtual_key == VK_F10 || virtual_key == VK_MENU || code == display::KEY_CODE_CLOSE_REQUEST;
}

void on_character(HWND window, WPARAM w_param, LPARAM l_param) {
  if (const auto byte = code_page_437_of_ansi(static_cast<unsigned char>(w_param))) {
    keep(window, WindowEventKind::character, *byte, repeat_count_of(l_param));
  }
}

}  // namespace

Win32WindowSystem::~Win32WindowSystem() {
  if (current_system == this) current_system = nullptr;
}

bool Win32WindowSystem::start(WindowEventSink sink) {
  if (GetDesktopWindow() == nullptr) return false;
  sink_ = std::move(sink);
  waiting_.clear();
  current_system = this;
  return true;
}

void Win32WindowSystem::stop() {
  if (current_system == this) current_system = nullptr;
  sink_ = nullptr;
  waiting_.clear();
}

void Win32WindowSystem::raise_thread_priority() {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);  // a refusal is fine
}

bool Win32WindowSystem::screen_saver_on() {
  BOOL active = FALSE;
  return SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0) && active;
}

void Win32WindowSystem::set_screen_saver(bool on) {
  // For this session only: the user's profile keeps its setting.
  SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, on ? TRUE : FALSE, nullptr, 0);
}

void Win32WindowSystem::take_events() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // Handling an event may replace the window, whose messages then wait.
  std::vector<WindowEvent> events;
  events.swap(waiting_);
  for (const WindowEvent& event : events) {
    if (sink_) sink_(event);
  }
}

LRESULT CALLBACK game_window_procedure(HWND window, UINT message, WPARAM w_param, LPARAM l_param) {
  switch (message) {
    case WM_ACTIVATEAPP:
      keep(window, w_param ? WindowEventKind::activated : WindowEventKind::deactivated);
      break;
    case WM_CLOSE:
      keep(window, WindowEventKind::close_request);
      return 0;  // the window stays
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (on_key_down(window, w_param, l_param)) return 0;
      break;
    case WM_SYSCHAR:
      if (w_param == '\r') return 0;  // Alt+Enter's character: no menu beep
      break;
    case WM_CHAR:
      on_character(window, w_param, l_param);
      break;
    case WM_SYSCOMMAND:
      if ((w_param & 0xFFF0) == SC_MAXIMIZE) {
        keep(window, WindowEventKind::maximized);
        return 0;  // the window keeps its size
      }
      break;
    case WM_SIZE:
      if (w_param == SIZE_MAXIMIZED) keep(window, WindowEventKind::maximized);
      break;
    case WM_GETMINMAXINFO: {
      // A window larger than the desktop keeps its whole drawing area.
      DefWindowProcA(window, message, w_param, l_param);
      // The message's lParam is the address of its MINMAXINFO.
      auto* limits = reinterpret_cast<MINMAXINFO*>(l_param);  // NOLINT(performance-no-int-to-ptr)
      limits->ptMaxTrackSize = {SHRT_MAX, SHRT_MAX};
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      keep(window, WindowEventKind::repaint);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(window, message, w_param, l_param);
}

}  // namespace window
