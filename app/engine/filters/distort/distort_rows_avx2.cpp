// The distort pass's row kernels on AVX2's eight lanes. Built with AVX2 but without fused
// multiply-adds, so that its pictures are the portable build's.
#include "engine/filters/distort/distort_rows.h"

namespace vd::distort_rows {

#if defined(__AVX2__)
void drawBandAvx2(Kind kind, const Geometry& g, const FragmentSampler& source, const Band& band) {
    drawBand<xsimd::avx2>(kind, g, source, band);
}
#else
// Never called where the build has no AVX2 lanes: kernels::useAvx2() answers false there.
void drawBandAvx2(Kind kind, const Geometry& g, const FragmentSampler& source, const Band& band) {
    drawBand<xsimd::default_arch>(kind, g, source, band);
}
#endif

}  // namespace vd::distort_rows
