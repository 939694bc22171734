// Vector lanes for the kernels' per-pixel maths, as the compiler's vector types: their
// arithmetic runs lane by lane exactly as the scalar expressions would, on SSE registers in the
// portable build and AVX ones in a kernel's AVX2 entry point (cpu_dispatch.h). Only widening
// bytes needs an intrinsic, with a plain fallback.
#pragma once

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vd::kernels {

// One pixel's RGBA side by side.
typedef float Float4 __attribute__((vector_size(16)));
// Eight pixels' values of one kind side by side; unaligned loads and stores go through memcpy.
typedef std::uint32_t Uint32x8 __attribute__((vector_size(32)));
typedef std::int32_t Int32x8 __attribute__((vector_size(32)));
typedef float Float32x8 __attribute__((vector_size(32)));

// Four consecutive bytes as floats.
inline Float4 floatsOfBytes(const std::uint8_t* bytes) {
#ifdef __SSE2__
    std::int32_t word;
    std::memcpy(&word, bytes, sizeof word);
    const __m128i zero = _mm_setzero_si128();
    return Float4(_mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero)));
#else
    return Float4{float(bytes[0]), float(bytes[1]), float(bytes[2]), float(bytes[3])};
#endif
}

}  // namespace vd::kernels
