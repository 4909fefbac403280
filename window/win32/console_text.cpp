/*
 * Converts code page 437 bytes into the UTF-16 text written to the console, and works out the
 * cells a clear covers. Bytes 0 to 31 other than five control characters take their glyph from a
 * table, and byte 127 takes a single glyph. Bytes above 127 are decoded from the shared code page
 * 437 to UTF-8 table, and the rest pass through unchanged.
 */
#include "window/win32/console_text.h"

#include "window/code_page_437.h"

namespace window {

namespace {

// The glyphs code page 437 shows for bytes 0 to 31.
constexpr wchar_t LOW_GLYPHS[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr wchar_t HOUSE = 0x2302;  // byte 127

bool console_control(unsigned char byte) {
  return byte == '\a' || byte == '\b' || byte == '\t' || byte == '\n' || byte == '\r';
}

// The UTF-16 character of a byte above 127: its UTF-8 form from the shared
// table, decoded (all of them lie below U+10000, in two or three bytes).
wchar_t upper_half_character(unsigned char byte) {
  // Only the lead byte's payload bits and each continuation byte's low 6 bits are kept: a two-byte
  // form gives 5 + 6 = 11 bits, and a three-byte form gives 4 + 6 + 6 = 16 bits, which still fit
  // one wchar_t.
  const std::string utf8 = code_page_437_to_utf8(std::string(1, static_cast<char>(byte)));
  const auto lead = static_cast<unsigned char>(utf8[0]);
  unsigned code = 0;
  if (utf8.size() == 2) {
    code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[1]) & 0x3Fu);
  } else {
    code = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(utf8[2]) & 0x3Fu);
  }
  return static_cast<wchar_t>(code);
}

}  // namespace

std::wstring console_characters(std::string_view bytes) {
  std::wstring characters;
  // Each byte becomes exactly one wchar_t.
  characters.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 && !console_control(byte)) {
      characters += LOW_GLYPHS[byte];
    } else if (byte == 127) {
      characters += HOUSE;
    } else if (byte > 127) {
      characters += upper_half_character(byte);
    } else {
      characters += static_cast<wchar_t>(byte);
    }
  }
  return characters;
}

ConsoleClearArea console_clear_area(const CONSOLE_SCREEN_BUFFER_INFO& screen) {
  const SMALL_RECT& window = screen.srWindow;
  // srWindow's bounds are inclusive, so Top 0 and Bottom 24 give 25 rows.
  const int rows = window.Bottom - window.Top + 1;
  // For example, 25 rows of an 80-column buffer give 2000 cells; an empty or inverted window gives
  // 0, so the DWORD cast cannot wrap.
  const int cells = rows > 0 && screen.dwSize.X > 0 ? rows * screen.dwSize.X : 0;
  // The fill starts at column 0 to cover whole buffer rows, while the cursor goes to the window's
  // left edge; both use the window's top row.
  return {
      .first_cell = {0, window.Top},
      .cell_count = static_cast<DWORD>(cells),
      .cursor = {window.Left, window.Top},
  };
}

}  // namespace window
