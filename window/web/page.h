// What the program asks of the page, on the browser's main thread, where the
// page's document lives: the window drawn on its canvas, full screen, the
// focus, the screen's wake lock and the console's text. Each call waits
// until the page has done it, so the pixels it is given may change again as
// soon as it returns. The page's side is in page/paddleball_page.js.
#pragma once

#include <cstdint>
#include <string>

namespace window {

// The page has a canvas to show a window on.
bool page_has_canvas();

// The page has the focus and is on show.
bool page_has_focus();

// Shows the window: its title, the canvas at width by height; may_switch
// lets Alt+Enter take it to full screen. False when the page has no canvas.
bool page_open_window(const std::string& title, int width_px, int height_px, bool may_switch);

// The window is gone; the canvas keeps the last picture it was given.
void page_close_window();

// Whether the canvas is in full screen or on its way there, as Alt+Enter
// asked.
bool page_full_screen();

// Puts rows first_row to first_row + rows - 1 of a picture of RGBA pixels,
// width_px wide, on the canvas.
void page_draw(const std::uint32_t* picture, int width_px, int first_row, int rows);

// Keeps the screen awake (the screen saver off) while asked.
void page_keep_awake(bool awake);

// The console's text area: cleared, or given text (UTF-8) to write.
void page_console_clear();
void page_console_write(const std::string& utf8);

// Sounds a tone of frequency_hz for duration_ms; does not wait for it.
void page_tone(int frequency_hz, int duration_ms);

}  // namespace window
