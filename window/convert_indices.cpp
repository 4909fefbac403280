/*
 * Converts palette indices to 32-bit pixels through a 256-entry table in one of two ways. The
 * portable way is a plain lookup loop. The AVX2 way, built only for x86, gathers eight entries at
 * a time and leaves any tail to the portable loop. Elsewhere, the AVX2 name runs the portable loop
 * and avx2_supported says false. convert_indices asks the processor once and keeps to its answer.
 */
#include "window/convert_indices.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PADDLEBALL_X86 1
#endif

namespace window {

void convert_indices_portable(const std::uint8_t* __restrict indices,
                              std::uint32_t* __restrict pixels,
                              const std::uint32_t* __restrict table, int count) {
  // Each byte index reads one table entry, so table needs all 256 entries. A count of zero or less
  // writes nothing.
  for (int x = 0; x < count; ++x) pixels[x] = table[indices[x]];
}

#ifdef PADDLEBALL_X86

// Eight lookups per gather: the indices widened to 32 bits, the table read
// at all eight at once, the pixels stored as one vector.
__attribute__((target("avx2"))) void convert_indices_avx2(const std::uint8_t* __restrict indices,
                                                          std::uint32_t* __restrict pixels,
                                                          const std::uint32_t* __restrict table,
                                                          int count) {
  int x = 0;
  // For example, with a count of 21, two gathers cover 0 to 15 and the portable loop does the last
  // five.
  for (; x + 8 <= count; x += 8) {
    // Reads just eight bytes, never past the current group.
    const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(indices + x));
    const __m256i at = _mm256_cvtepu8_epi32(eight);
    // The scale of 4 is the byte size of one table entry.
    const __m256i found = _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), at, 4);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels + x), found);
  }
  convert_indices_portable(indices + x, pixels + x, table, count - x);
}

bool avx2_supported() {
  return __builtin_cpu_supports("avx2");
}

#else

void convert_indices_avx2(const std::uint8_t* indices, std::uint32_t* pixels,
                          const std::uint32_t* table, int count) {
  convert_indices_portable(indices, pixels, table, count);
}

bool avx2_supported() {
  return false;
}

#endif

void convert_indices(const std::uint8_t* indices, std::uint32_t* pixels, const std::uint32_t* table,
                     int count) {
  // The function-local static runs the processor check once, on the first call.
  static const bool use_avx2 = avx2_supported();
  if (use_avx2) {
    convert_indices_avx2(indices, pixels, table, count);
  } else {
    convert_indices_portable(indices, pixels, table, count);
  }
}

}  // namespace window
