// libFuzzer target for the terminal's key decoder: arbitrary terminal bytes,
// cut into the reads of successive key checks at arbitrary places (some reads
// empty), go through one TerminalKeyDecoder.
//
// Checks after each input that the codes of all reads together are those a
// model gives for the bytes: the model decodes each run of bytes between two
// empty reads as a whole, by a pattern of the known sequences and tables of
// their codes; bytes that are no known sequence, or one cut off by an empty
// read, are characters. So cutting the bytes into reads never changes the
// codes, and only a check that reads nothing ends an unfinished sequence.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "fuzz/terminal_input.h"
#include "window/posix/terminal_keys.h"

namespace {

using Codes = std::vector<std::uint32_t>;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "terminal key fuzzer: %s\n", what);
  std::abort();
}

std::uint32_t special(std::uint32_t extended_code) {
  return extended_code * 256 + 255;
}

const std::map<char, std::uint32_t> LETTER_KEYS = {
    {'A', 0x48}, {'B', 0x50}, {'C', 0x4D}, {'D', 0x4B}, {'H', 0x47},
    {'F', 0x4F}, {'P', 0x3B}, {'Q', 0x3C}, {'R', 0x3D}, {'S', 0x3E},
};

const std::map<int, std::uint32_t> NUMBERED_KEYS = {
    {1, 0x47},  {7, 0x47},  {2, 0x52},  {3, 0x53},  {4, 0x4F},  {8, 0x4F},  {5, 0x49},
    {6, 0x51},  {11, 0x3B}, {12, 0x3C}, {13, 0x3D}, {14, 0x3E}, {15, 0x3F}, {17, 0x40},
    {18, 0x41}, {19, 0x42}, {20, 0x43}, {21, 0x44}, {23, 0x85}, {24, 0x86},
};

// ESC O letter, or ESC [ parameters (at most 8) and a letter or '~'.
const std::regex KEY_SEQUENCE("\x1b(?:O([ABCDFHPQRS])|\\[([0-9;]{0,8})([ABCDFHPQRS~]))");

Codes model(const std::string& bytes) {
  Codes codes;
  for (auto at = bytes.begin(); at != bytes.end();) {
    std::smatch found;
    if (*at == '\x1b' && std::regex_search(at, bytes.end(), found, KEY_SEQUENCE,
                                           std::regex_constants::match_continuous)) {
      std::optional<std::uint32_t> code;
      if (found[1].matched) {
        code = special(LETTER_KEYS.at(found.str(1)[0]));
      } else if (found.str(3) != "~") {
        code = special(LETTER_KEYS.at(found.str(3)[0]));
      } else {
        const std::string parameters = found.str(2);
        const std::string first = parameters.substr(0, parameters.find(';'));
        const int number = first.empty() ? 0 : std::stoi(first);
        if (const auto key = NUMBERED_KEYS.find(number); key != NUMBERED_KEYS.end()) {
          code = special(key->second);
        }
      }
      if (code) {
        codes.push_back(*code);
        at += found.length();
        continue;
      }
    }
    codes.push_back(static_cast<unsigned char>(*at));
    ++at;
  }
  return codes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> reads = fuzz::terminal_reads(data, size);
  window::TerminalKeyDecoder decoder;
  Codes decoded;
  Codes expected;
  std::string run;  // the bytes since the last empty read
  for (const std::string& read : reads) {
    const Codes codes = decoder.decode(read);
    decoded.insert(decoded.end(), codes.begin(), codes.end());
    if (!read.empty()) {
      run += read;
      continue;
    }
    if (!codes.empty() && run.empty()) fault("an empty read after another gave codes");
    const Codes whole = model(run);
    expected.insert(expected.end(), whole.begin(), whole.end());
    run.clear();
    if (decoded != expected) fault("the codes differ from the model's");
  }
  return 0;
}
