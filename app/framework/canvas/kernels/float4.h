// Four float lanes for per-pixel colour maths: one pixel's RGBA side by side. The compiler's
// vector type maps onto one SSE register and its arithmetic runs lane by lane exactly as the
// scalar expressions would; only widening bytes needs an intrinsic, with a plain fallback.
#pragma once

#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace vd::kernels {

typedef float Float4 __attribute__((vector_size(16)));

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
