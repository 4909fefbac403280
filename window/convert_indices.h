// Turning rows of palette indices into 32-bit pixels through a table of 256
// entries: the hot part of every presentation.
#pragma once

#include <cstdint>

namespace window {

// Converts count palette indices into 32-bit pixels through table. Uses the
// processor's vector lookups (AVX2 gathers) where it has them.
void convert_indices(const std::uint8_t* indices, std::uint32_t* pixels, const std::uint32_t* table,
                     int count);

// The two ways convert_indices may take, for tests and benchmarks. Call the
// AVX2 one only where avx2_supported() is true.
void convert_indices_portable(const std::uint8_t* indices, std::uint32_t* pixels,
                              const std::uint32_t* table, int count);
void convert_indices_avx2(const std::uint8_t* indices, std::uint32_t* pixels,
                          const std::uint32_t* table, int count);
bool avx2_supported();

}  // namespace window
