#include "window/web/page.h"

#include <emscripten/em_asm.h>

namespace window {

// Each call reaches the page's script as Module.paddleballPage. Run without
// a page (under Node) the program has no canvas, no focus and no console
// text to write to. Inside EM_ASM a comma outside parentheses would split the
// macro's arguments, hence the parentheses around each expression.

bool page_has_canvas() {
  return MAIN_THREAD_EM_ASM_INT({
           const page = Module.paddleballPage;
           return ((page && page.hasCanvas()) ? 1 : 0);
         }) != 0;
}

bool page_has_focus() {
  return MAIN_THREAD_EM_ASM_INT({
           const page = Module.paddleballPage;
           return ((page && page.hasFocus()) ? 1 : 0);
         }) != 0;
}

bool page_open_window(const std::string& title, int width_px, int height_px, bool may_switch) {
  return MAIN_THREAD_EM_ASM_INT(
             {
               const page = Module.paddleballPage;
               return ((page && page.openWindow(UTF8ToString($0), $1, $2, $3 != 0)) ? 1 : 0);
             },
             title.c_str(), width_px, height_px, may_switch ? 1 : 0) != 0;
}

void page_close_window() {
  MAIN_THREAD_EM_ASM({
    if (Module.paddleballPage) Module.paddleballPage.closeWindow();
  });
}

bool page_full_screen() {
  return MAIN_THREAD_EM_ASM_INT({
           const page = Module.paddleballPage;
           return ((page && page.fullScreen()) ? 1 : 0);
         }) != 0;
}

void page_draw(const std::uint32_t* picture, int width_px, int first_row, int rows) {
  MAIN_THREAD_EM_ASM(
      {
        if (Module.paddleballPage) Module.paddleballPage.draw(HEAPU8, $0, $1, $2, $3);
      },
      picture, width_px, first_row, rows);
}

void page_keep_awake(bool awake) {
  MAIN_THREAD_EM_ASM(
      {
        if (Module.paddleballPage) Module.paddleballPage.keepAwake($0 != 0);
      },
      awake ? 1 : 0);
}

void page_console_clear() {
  MAIN_THREAD_EM_ASM({
    if (Module.paddleballPage) Module.paddleballPage.consoleClear();
  });
}

void page_console_write(const std::string& utf8) {
  MAIN_THREAD_EM_ASM(
      {
        if (Module.paddleballPage) Module.paddleballPage.consoleWrite(UTF8ToString($0));
      },
      utf8.c_str());
}

void page_tone(int frequency_hz, int duration_ms) {
  MAIN_THREAD_EM_ASM(
      {
        if (Module.paddleballPage) Module.paddleballPage.tone($0, $1);
      },
      frequency_hz, duration_ms);
}

}  // namespace window
