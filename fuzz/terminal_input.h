// How the terminal key fuzzer reads its input: the bytes a terminal sent and
// where the key checks of a wait cut them into reads.
//
// Byte 0: the number n of reads before the last (n = byte % 16).
// Bytes 1 to n: the length of each of those reads; 0 is a check that read
// nothing. The rest: the bytes, handed out in reads of those lengths (as far
// as they go), what is left as the last read, then one check that reads
// nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

constexpr std::size_t MAX_CUT_READS = 15;

inline std::vector<std::string> terminal_reads(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> reads;
  if (size == 0) return reads;
  const std::size_t cuts = std::min<std::size_t>(data[0] % (MAX_CUT_READS + 1), size - 1);
  std::size_t at = 1 + cuts;
  for (std::size_t i = 0; i < cuts; ++i) {
    const std::size_t length = std::min<std::size_t>(data[1 + i], size - at);
    reads.emplace_back(reinterpret_cast<const char*>(data + at), length);
    at += length;
  }
  reads.emplace_back(reinterpret_cast<const char*>(data + at), size - at);
  reads.emplace_back();
  return reads;
}

// The input that gives these reads (each but the last at most 255 bytes, at
// most MAX_CUT_READS of them), followed by a check that reads nothing.
inline std::vector<std::uint8_t> terminal_input(const std::vector<std::string>& reads) {
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(reads.size() - 1)};
  for (std::size_t i = 0; i + 1 < reads.size(); ++i) {
    bytes.push_back(static_cast<std::uint8_t>(reads[i].size()));
  }
  for (const std::string& read : reads) bytes.insert(bytes.end(), read.begin(), read.end());
  return bytes;
}

}  // namespace fuzz
