// The functions the page's script calls on the browser's main thread, one
// per thing it saw; exported from the module by name.
#include <emscripten/em_macros.h>

#include "window/web/page_input.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int paddleball_key_down(const char* code, const char* key, int modifiers,
                                             int repeat) {
  return window::page_input().key_down(code, key, modifiers, repeat != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void paddleball_key_up(const char* code) {
  window::page_input().key_up(code);
}

EMSCRIPTEN_KEEPALIVE void paddleball_focus(int focused) {
  window::page_input().focus(focused != 0);
}

EMSCRIPTEN_KEEPALIVE void paddleball_close_request() {
  window::page_input().close_request();
}

EMSCRIPTEN_KEEPALIVE void paddleball_full_screen_changed() {
  window::page_input().full_screen_changed();
}

}  // extern "C"
