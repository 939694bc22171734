// ICC profiles from pictures, projects and user files: the reader, the curve and table readers and
// the CMYK transform must answer none for anything malformed, never throw, and never read outside
// the bytes; whatever they accept must evaluate without fault.
#include "engine/color/cmyk/cmyk_transform.h"
#include "engine/color/icc/icc_curves.h"
#include "engine/color/icc/icc_lut.h"
#include "engine/color/icc/icc_profile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void evaluate(const vd::IccLut& lut) {
    double in[vd::kMaxLutChannels] = {0.25, 0.5, 1.0, 0.0, 0.75, 0.1, 0.9, 0.3, 0.6, 0.2, 0.4, 0.8, 0.05, 0.95, 0.5};
    double out[vd::kMaxLutChannels];
    lut.eval(in, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static_cast<void>(vd::iccContentHash(bytes));
    // The raw bytes as one tag element too, so curves and tables are reached without a header.
    if (const auto curve = vd::readIccCurve(bytes, 0)) static_cast<void>(curve->first(0.5));
    if (const auto lut = vd::readIccLut(bytes, 0, size, true)) evaluate(*lut);
    const std::optional<vd::IccProfile> profile = vd::IccProfile::parse(bytes);
    if (!profile) return 0;
    for (const auto& [signature, tag] : profile->tags()) {
        if (const auto lut = vd::readIccLut(profile->bytes(), tag.offset, tag.size, false)) evaluate(*lut);
        if (const auto curve = vd::readIccCurve(profile->bytes(), tag.offset)) static_cast<void>(curve->first(0.3));
    }
    for (const vd::CmykIntent intent : {vd::CmykIntent::relativeColorimetric, vd::CmykIntent::perceptual})
        if (auto transform = vd::CmykTransform::create(*profile, intent)) {
            double cmyk[4], rgb[3];
            transform->rgbToCmyk(cmyk, 0.2, 0.6, 0.9);
            transform->cmykToRgb(rgb, cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
        }
    return 0;
}
