// Decoding the terminal's bytes into key codes, whole and split across reads.
#include "window/posix/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Codes = std::vector<std::uint32_t>;

struct DecodeCase {
  std::string bytes;
  Codes codes;
};

TEST(TerminalKeys, DecodesCursorAndFunctionKeysAndPassesCharacters) {
  const DecodeCase cases[] = {
      {"\x1b[A", {0x48FF}},
      {"\x1b[B\x1b[C\x1b[D", {0x50FF, 0x4DFF, 0x4BFF}},
      {"\x1bOA", {0x48FF}},  // application cursor mode
      {"\x1b[H\x1b[F\x1b[1~\x1b[4~", {0x47FF, 0x4FFF, 0x47FF, 0x4FFF}},
      {"\x1b[7~\x1b[8~", {0x47FF, 0x4FFF}},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {0x52FF, 0x53FF, 0x49FF, 0x51FF}},
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {0x3BFF, 0x3CFF, 0x3DFF, 0x3EFF}},
      {"\x1b[11~\x1b[14~\x1b[15~\x1b[21~", {0x3BFF, 0x3EFF, 0x3FFF, 0x44FF}},
      {"\x1b[23~\x1b[24~", {0x85FF, 0x86FF}},
      {"\x1b[1;5A", {0x48FF}},   // with a modifier
      {"\x1b[24;5~", {0x86FF}},  // F12 with a modifier
      {"ab\r", {'a', 'b', '\r'}},
      {"\x1b", {0x1B}},                                // Escape alone
      {"\x1b\x1b[A", {0x1B, 0x48FF}},                  // Escape, then cursor up
      {"\x1b[99~x", {0x1B, '[', '9', '9', '~', 'x'}},  // unknown: plain bytes
      {"\x1bOZ", {0x1B, 'O', 'Z'}},
      {"\x1b[", {0x1B, '['}},  // cut short at the end
      {"\x1b[1;", {0x1B, '[', '1', ';'}},
      {"\x1bO", {0x1B, 'O'}},
      {std::string("\x1b[A\0b", 5), {0x48FF, 0, 'b'}},
      {"\xc3\xa9", {0xC3, 0xA9}},
      // The longest parameters a key may carry, and one more byte.
      {"\x1b[00000001~", {0x47FF}},
      {"\x1b[000000001~", {0x1B, '[', '0', '0', '0', '0', '0', '0', '0', '0', '1', '~'}},
      // A long number must not overflow on its way to being unknown.
      {"\x1b[99999999~", {0x1B, '[', '9', '9', '9', '9', '9', '9', '9', '9', '~'}},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(window::decode_terminal_keys(c.bytes), c.codes)
        << "bytes " << ::testing::PrintToString(c.bytes);
  }
}

// Reads in a row: each a key check's bytes, "" a check that read nothing.
struct SplitCase {
  std::vector<std::string> reads;
  std::vector<Codes> codes;  // what each read gives
};

TEST(TerminalKeys, FinishesASequenceSplitAcrossReads) {
  const SplitCase cases[] = {
      {{"\x1b", "[A"}, {{}, {0x48FF}}},
      {{"\x1b[", "A"}, {{}, {0x48FF}}},
      {{"\x1bO", "P"}, {{}, {0x3BFF}}},
      {{"x\x1b[2", "4~y"}, {{'x'}, {0x86FF, 'y'}}},
      {{"\x1b", "[", "1;5", "A"}, {{}, {}, {}, {0x48FF}}},
      // Finished by bytes that make it no key: they all come out as characters.
      {{"\x1b[9", "9~"}, {{}, {0x1B, '[', '9', '9', '~'}}},
      {{"\x1b", "x"}, {{}, {0x1B, 'x'}}},
      {{"\x1b", "\x1b[B"}, {{}, {0x1B, 0x50FF}}},
      // A read with nothing: what was kept was the Escape key, or bytes alone.
      {{"\x1b", ""}, {{}, {0x1B}}},
      {{"\x1b", "", "[A"}, {{}, {0x1B}, {'[', 'A'}}},
      {{"\x1b[1", ""}, {{}, {0x1B, '[', '1'}}},
      {{"", "\x1b[A"}, {{}, {0x48FF}}},
  };
  for (const SplitCase& c : cases) {
    window::TerminalKeyDecoder decoder;
    std::vector<Codes> got;
    for (const std::string& read : c.reads) got.push_back(decoder.decode(read));
    EXPECT_EQ(got, c.codes) << "reads " << ::testing::PrintToString(c.reads);
  }
}

// Every split of every sequence gives the codes of the whole.
TEST(TerminalKeys, AnySplitGivesTheCodesOfTheWhole) {
  const std::string inputs[] = {"\x1b[1;5A", "a\x1bOSb", "\x1b[24~\x1b[B", "\x1b[99~", "\x1b\x1b"};
  for (const std::string& input : inputs) {
    const Codes whole = window::decode_terminal_keys(input);
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
      window::TerminalKeyDecoder decoder;
      Codes got = decoder.decode(input.substr(0, cut));
      for (const auto& part : {input.substr(cut), std::string()}) {
        const Codes more = decoder.decode(part);
        got.insert(got.end(), more.begin(), more.end());
      }
      EXPECT_EQ(got, whole) << ::testing::PrintToString(input) << " cut at " << cut;
    }
  }
}

}  // namespace
