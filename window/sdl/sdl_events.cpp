/*
 * Turns one SDL event into zero or more window events through sink. Window sub-events map by kind,
 * and quit becomes a close request. Alt with either Enter becomes alt_enter, and other key presses
 * become codes from sdl_key_press_code. Text input becomes one character event per code-page-437
 * byte.
 */
#include "window/sdl/sdl_events.h"

#include "window/key_codes.h"
#include "window/sdl/sdl_keys.h"

namespace window {

namespace {

bool is_enter(SDL_Keycode key) {
  return key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

void translate_window_event(const SDL_WindowEvent& event, const WindowEventSink& sink) {
  // The event starts as a repaint carrying the window's ID; only the sub-events listed below reach
  // sink.
  WindowEvent out{WindowEventKind::repaint, event.windowID};
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      out.kind = WindowEventKind::activated;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      out.kind = WindowEventKind::deactivated;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      out.kind = WindowEventKind::close_request;
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      out.kind = WindowEventKind::maximized;
      break;
    // Showing, restoring and a new size may change the window behind the
    // picture's back, as exposure does.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      out.kind = WindowEventKind::repaint;
      break;
    default:
      // Other sub-events, such as moves, send nothing.
      return;
  }
  sink(out);
}

}  // namespace

void translate_sdl_event(const SDL_Event& event, const WindowEventSink& sink) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      translate_window_event(event.window, sink);
      return;
    case SDL_QUIT:
      // SDL_QUIT names no window, so only the kind is set.
      sink({WindowEventKind::close_request});
      return;
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      // Alt+Enter is tested before the code lookup, so it never also arrives as a key press;
      // auto_repeat tells whether SDL repeated it.
      if (is_enter(key.sym) && (key.mod & KMOD_ALT)) {
        sink({.kind = WindowEventKind::alt_enter, .auto_repeat = event.key.repeat != 0});
        return;
      }
      // Keys that have no code send nothing.
      if (const auto code = sdl_key_press_code(key.sym, key.mod)) {
        sink({.kind = WindowEventKind::key_press, .code = *code});
      }
      return;
    }
    case SDL_TEXTINPUT:
      // Each byte goes through unsigned char so that bytes 128 to 255 stay positive in code.
      for (const char byte : text_to_code_page_437(event.text.text)) {
        sink({.kind = WindowEventKind::character, .code = static_cast<unsigned char>(byte)});
      }
      return;
    default:
      return;
  }
}

}  // namespace window
