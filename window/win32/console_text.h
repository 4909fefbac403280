// What the Windows console is given to show code page 437 text, and which
// cells a clear covers.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace window {

// The bytes as UTF-16 characters for WriteConsoleW. Bell, backspace, tab,
// line feed and carriage return stay control characters (the console's
// processed output moves the cursor for the last four; the writer sounds the
// bell); every other byte, including the other control bytes, becomes the
// character its code page 437 glyph shows.
std::wstring console_characters(std::string_view bytes);

// The cells a clear fills and where the cursor goes: the whole rows of the
// console window, the cursor at the window's top-left.
struct ConsoleClearArea {
  COORD first_cell;
  DWORD cell_count;
  COORD cursor;
};
ConsoleClearArea console_clear_area(const CONSOLE_SCREEN_BUFFER_INFO& screen);

}  // namespace window
