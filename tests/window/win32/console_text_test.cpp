/*
 * Tests the pure text helpers behind console output. console_characters turns each byte into one
 * wide character, using the code page 437 glyph for every byte except the five cursor controls,
 * and showing byte zero as a space. console_clear_area turns a screen buffer description into the
 * cells to blank and the cursor position for a clear.
 */
#include "window/win32/console_text.h"

#include <gtest/gtest.h>

#include <string>

#include "window/code_page_437.h"

namespace {

TEST(ConsoleCharacters, BytesShowAsTheirCodePage437Glyphs) {
  struct Case {
    const char* name;
    std::string bytes;
    std::wstring characters;
  };
  const Case cases[] = {
      {"the game's message", "YOU LOST, SUCKER!!!!!!!!!!", L"YOU LOST, SUCKER!!!!!!!!!!"},
      {"e acute", "\x82", L"\u00e9"},
      {"full block", "\xdb", L"\u2588"},
      {"non-breaking space", "\xff", L"\u00a0"},
      {"smiley", "\x01", L"\u263a"},
      {"male sign, not a vertical tab", "\x0b", L"\u2642"},
      {"female sign, not a form feed", "\x0c", L"\u2640"},
      {"arrow, never an escape sequence", "\x1b[2J", L"\u2190[2J"},
      {"house", "\x7f", L"\u2302"},
      {"zero byte", std::string(1, '\0'), L" "},
      {"cursor controls stay", "a\bb\tc\r\nd", L"a\bb\tc\r\nd"},
      {"bell stays for the writer", "x\ay", L"x\ay"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window::console_characters(c.bytes), c.characters) << c.name;
  }
}

TEST(ConsoleCharacters, EveryByteIsOneCharacterAndOnlyTheFiveControlsAreControls) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  const std::wstring characters = window::console_characters(bytes);
  ASSERT_EQ(characters.size(), 256u);
  for (int b = 0; b < 256; ++b) {
    // Bell, backspace, tab, line feed and carriage return stay below 32; every other byte,
    // including 0, 27 and 127, becomes a printable character.
    const bool control = b == 7 || b == 8 || b == 9 || b == 10 || b == 13;
    EXPECT_EQ(characters[b] < 32, control) << "byte " << b;
  }
  // The upper half converts back to the same byte, so no two high bytes share a character.
  for (int b = 128; b < 256; ++b) {
    EXPECT_EQ(window::unicode_to_code_page_437(characters[b]), b) << "byte " << b;
  }
}

// Only the buffer size and visible window are filled in; every other field stays zero.
CONSOLE_SCREEN_BUFFER_INFO screen(SHORT width, SHORT height, SMALL_RECT window) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  info.dwSize = {width, height};
  info.srWindow = window;
  return info;
}

TEST(ConsoleClearArea, TheWindowsRowsAcrossTheBufferAndTheCursorAtItsTopLeft) {
  struct Case {
    const char* name;
    CONSOLE_SCREEN_BUFFER_INFO screen;
    COORD first_cell;
    DWORD cell_count;
    COORD cursor;
  };
  // The cleared area spans the full buffer width for each window row, starting at column 0: rows
  // 300 to 329 of a 120-wide buffer give 30 × 120 = 3600 cells. The cursor goes to the window's
  // own left and top, as with {40, 10}. A bottom above the top gives 0 cells.
  const Case cases[] = {
      {"window at the top", screen(80, 25, {0, 0, 79, 24}), {0, 0}, 80 * 25, {0, 0}},
      {"window scrolled down a tall buffer",
       screen(120, 9001, {0, 300, 119, 329}),
       {0, 300},
       120 * 30,
       {0, 300}},
      {"window narrower than the buffer, scrolled right",
       screen(200, 50, {40, 10, 119, 39}),
       {0, 10},
       200 * 30,
       {40, 10}},
      {"one row", screen(80, 1, {0, 0, 79, 0}), {0, 0}, 80, {0, 0}},
      {"no rows", screen(80, 25, {0, 5, 79, 4}), {0, 5}, 0, {0, 5}},
  };
  for (const Case& c : cases) {
    const window::ConsoleClearArea area = window::console_clear_area(c.screen);
    EXPECT_EQ(area.first_cell.X, c.first_cell.X) << c.name;
    EXPECT_EQ(area.first_cell.Y, c.first_cell.Y) << c.name;
    EXPECT_EQ(area.cell_count, c.cell_count) << c.name;
    EXPECT_EQ(area.cursor.X, c.cursor.X) << c.name;
    EXPECT_EQ(area.cursor.Y, c.cursor.Y) << c.name;
  }
}

}  // namespace
