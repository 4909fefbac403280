// The key codes in bytes read from a terminal: escape sequences of the cursor
// block and the function keys become special-key codes (cursor up is 0x48FF),
// every other byte is a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace window {

// The most parameter bytes (digits and semicolons) an "ESC [" sequence may
// carry; a longer one is no key, and its bytes are characters.
constexpr std::size_t MAX_PARAMETER_BYTES = 8;

// Decodes what the key checks of a wait read, one read after another. A
// sequence cut off at the end of a read is kept and finished by the bytes of
// the next read, so a key whose bytes arrive in two reads gives its one code.
// When the next read brings nothing, the kept bytes were no sequence after
// all and give their characters: the Escape key alone gives 27 one check late.
class TerminalKeyDecoder {
 public:
  // The codes of the keys that the kept bytes and these bytes complete.
  std::vector<std::uint32_t> decode(std::string_view bytes);

 private:
  std::string unfinished_;
};

// The codes of a whole input with nothing after it.
std::vector<std::uint32_t> decode_terminal_keys(std::string_view bytes);

}  // namespace window
