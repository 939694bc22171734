// Picking a kernel's AVX2 build at run time. Loops are written once as always-inline bodies
// and compiled into a portable and an AVX2 entry point; a plain CPU check picks one at first
// use. (target_clones would do the same through an ifunc resolver, which runs before
// sanitizer runtimes are ready.)
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VD_HAVE_AVX2_PATH 1
#define VD_AVX2 __attribute__((target("avx2,fma")))
// For float loops whose results must equal the portable build's bit for bit: without FMA, no
// multiply and add are fused (and so rounded once instead of twice).
#define VD_AVX2_EXACT __attribute__((target("avx2")))
#else
#define VD_HAVE_AVX2_PATH 0
#define VD_AVX2
#define VD_AVX2_EXACT
#endif
#define VD_INLINE inline __attribute__((always_inline))

namespace vd::kernels {

// True when the AVX2 entry points may run here.
inline bool useAvx2() {
#if VD_HAVE_AVX2_PATH
    static const bool supported = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }();
    return supported;
#else
    return false;
#endif
}

}  // namespace vd::kernels
