// Palette indices to 32-bit pixels: every way the conversion may take gives
// each pixel its own table entry, for row lengths that leave every possible
// tail after the eight-at-a-time part, reads no index past the row (the
// sanitizer build sees that) and writes nothing past it.
#include "window/convert_indices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Convert = void (*)(const std::uint8_t*, std::uint32_t*, const std::uint32_t*, int);

// Distinct bytes in every channel, so a lookup of the wrong entry, a swapped
// channel or a skipped pixel shows.
std::vector<std::uint32_t> distinct_table() {
  std::vector<std::uint32_t> table(256);
  for (std::uint32_t i = 0; i < 256; ++i) {
    table[i] = (i << 24) | ((255 - i) << 16) | (((i * 7) & 0xFF) << 8) | ((i * 13 + 5) & 0xFF);
  }
  return table;
}

struct ConvertCase {
  const char* name;
  Convert convert;
  bool (*available)();
};

class ConvertIndices : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertIndices, LooksUpEveryPixelAndStopsAtTheRowEnd) {
  if (!GetParam().available()) GTEST_SKIP() << "this processor lacks it";
  const std::vector<std::uint32_t> table = distinct_table();
  std::mt19937 random(7);
  constexpr std::uint32_t GUARD = 0xDEADBEEF;
  for (const int count : {0, 1, 7, 8, 9, 15, 16, 17, 31, 799, 800}) {
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(count));
    for (auto& index : indices) index = static_cast<std::uint8_t>(random());
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(count) + 4, GUARD);
    GetParam().convert(indices.data(), pixels.data(), table.data(), count);
    for (int x = 0; x < count; ++x) {
      ASSERT_EQ(pixels[x], table[indices[x]]) << "count " << count << ", pixel " << x;
    }
    for (int x = count; x < count + 4; ++x) ASSERT_EQ(pixels[x], GUARD) << "count " << count;
  }
}

bool always() {
  return true;
}

const ConvertCase CONVERT_CASES[] = {
    {"Chosen", window::convert_indices, always},
    {"Portable", window::convert_indices_portable, always},
    {"Avx2", window::convert_indices_avx2, window::avx2_supported},
};

INSTANTIATE_TEST_SUITE_P(Ways, ConvertIndices, ::testing::ValuesIn(CONVERT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
