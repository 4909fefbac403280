/*
 * Turns raw terminal bytes into key codes. decode joins bytes kept from the previous call with the
 * new ones. At each ESC it asks match_sequence whether what follows is a known key (one code), a
 * prefix that may still grow (kept for the next call) or nothing (the ESC becomes a plain
 * character). letter_key and numbered_key map final letters and "~" numbers to BIOS extended
 * codes. decode_terminal_keys runs a fresh decoder, then an empty call that flushes it.
 */
#include "window/posix/terminal_keys.h"

#include <optional>

#include "display/key_queue.h"

namespace window {

namespace {

constexpr char ESCAPE = 0x1B;

// The final byte of "ESC [ A" or "ESC O A" style sequences.
std::optional<std::uint32_t> letter_key(char final) {
  switch (final) {
    case 'A':
      return display::special_key_code(0x48);  // up
    case 'B':
      return display::special_key_code(0x50);  // down
    case 'C':
      return display::special_key_code(0x4D);  // right
    case 'D':
      return display::special_key_code(0x4B);  // left
    case 'H':
      return display::special_key_code(0x47);  // home
    case 'F':
      return display::special_key_code(0x4F);  // end
    case 'P':
      return display::special_key_code(0x3B);  // F1
    case 'Q':
      return display::special_key_code(0x3C);  // F2
    case 'R':
      return display::special_key_code(0x3D);  // F3
    case 'S':
      return display::special_key_code(0x3E);  // F4
    default:
      return std::nullopt;
  }
}

// The number of "ESC [ n ~" sequences.
std::optional<std::uint32_t> numbered_key(int number) {
  switch (number) {
    case 1:
    case 7:
      return display::special_key_code(0x47);  // home
    case 2:
      return display::special_key_code(0x52);  // insert
    case 3:
      return display::special_key_code(0x53);  // delete
    case 4:
    case 8:
      return display::special_key_code(0x4F);  // end
    case 5:
      return display::special_key_code(0x49);  // page up
    case 6:
      return display::special_key_code(0x51);  // page down
    case 11:
      return display::special_key_code(0x3B);
    case 12:
      return display::special_key_code(0x3C);
    case 13:
      return display::special_key_code(0x3D);
    case 14:
      return display::special_key_code(0x3E);
    case 15:
      return display::special_key_code(0x3F);  // F5
    case 17:
      return display::special_key_code(0x40);
    case 18:
      return display::special_key_code(0x41);
    case 19:
      return display::special_key_code(0x42);
    case 20:
      return display::special_key_code(0x43);
    case 21:
      return display::special_key_code(0x44);  // F10
    case 23:
      return display::special_key_code(0x85);  // F11
    case 24:
      return display::special_key_code(0x86);  // F12
    default:
      return std::nullopt;
  }
}

bool is_parameter(char byte) {
  return (byte >= '0' && byte <= '9') || byte == ';';
}

// What the bytes from an escape on make.
struct Sequence {
  enum Kind { KEY, UNFINISHED, NONE } kind;
  std::size_t length = 0;
  std::uint32_t code = 0;
};

Sequence match_sequence(std::string_view rest) {
  // A lone ESC may still be the start of a sequence.
  if (rest.size() < 2) return {Sequence::UNFINISHED};
  if (rest[1] == 'O') {
    if (rest.size() < 3) return {Sequence::UNFINISHED};
    // "ESC O A" gives up with length 3. Any other letter here is no key.
    if (const auto code = letter_key(rest[2])) return {Sequence::KEY, 3, *code};
    return {Sequence::NONE};
  }
  // ESC followed by anything else: the ESC becomes 27 and the next byte is handled on its own.
  if (rest[1] != '[') return {Sequence::NONE};
  // Parameters, then a final byte; only the first number counts, so
  // modifiers (";5" and the like) are not told apart.
  std::size_t end = 2;
  int first_number = 0;
  bool in_first = true;
  for (; end < rest.size() && is_parameter(rest[end]); ++end) {
    // Checked before the byte is used: 8 parameter bytes pass, a 9th makes the whole thing
    // characters. Eight digits at most also keep first_number within int.
    if (end - 2 == MAX_PARAMETER_BYTES) return {Sequence::NONE};
    if (rest[end] == ';') in_first = false;
    // "ESC [ 1 5 ~" gives first_number 1, then 15, so F5 with length 5. In "ESC [ 1 ; 5 A" the
    // semicolon ends the number, and the final A gives up.
    if (in_first) first_number = first_number * 10 + (rest[end] - '0');
  }
  // The parameters ran to the end of the input, so the final byte is still to come.
  if (end == rest.size()) return {Sequence::UNFINISHED};
  const char final = rest[end];
  // Any byte that is not a parameter is taken as the final byte; an unknown one makes the sequence
  // NONE.
  const auto code = final == '~' ? numbered_key(first_number) : letter_key(final);
  if (!code) return {Sequence::NONE};
  return {Sequence::KEY, end + 1, *code};
}

}  // namespace

std::vector<std::uint32_t> TerminalKeyDecoder::decode(std::string_view bytes) {
  std::vector<std::uint32_t> codes;
  if (bytes.empty()) {
    // Cast through unsigned char so bytes above 0x7F give codes 128 to 255.
    for (const char byte : unfinished_) codes.push_back(static_cast<unsigned char>(byte));
    unfinished_.clear();
    return codes;
  }
  const std::string input = unfinished_ + std::string(bytes);
  unfinished_.clear();
  for (std::size_t i = 0; i < input.size();) {
    if (input[i] == ESCAPE) {
      const std::string_view rest = std::string_view(input).substr(i);
      const Sequence sequence = match_sequence(rest);
      if (sequence.kind == Sequence::UNFINISHED) {
        // An unfinished sequence always reaches the end of the input, so keeping rest and stopping
        // loses nothing.
        unfinished_ = rest;
        break;
      }
      if (sequence.kind == Sequence::KEY) {
        codes.push_back(sequence.code);
        i += sequence.length;
        continue;
      }
    }
    // Plain bytes, and an ESC that starts no known sequence, each give their own code.
    codes.push_back(static_cast<unsigned char>(input[i]));
    ++i;
  }
  return codes;
}

std::vector<std::uint32_t> decode_terminal_keys(std::string_view bytes) {
  TerminalKeyDecoder decoder;
  std::vector<std::uint32_t> codes = decoder.decode(bytes);
  // The empty call turns any prefix left at the end into characters.
  const std::vector<std::uint32_t> rest = decoder.decode({});
  codes.insert(codes.end(), rest.begin(), rest.end());
  return codes;
}

}  // namespace window
