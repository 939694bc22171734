// Pictures from projects, pickers and downloads: the decode road must refuse anything malformed
// with its own exception, never allocate past its cap, and step any animation forward and back; an
// SVG it makes self-contained must name nothing outside itself any more.
#include "engine/image/animated/animated_frame_stream.h"
#include "engine/image/decode/self_contained_svg.h"
#include "engine/image/decode/srgb_decode.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace {

// Small enough that a fuzzed header cannot make a run allocate gigabytes.
constexpr std::int64_t kFuzzPixels = 4096 * 4096;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The image format plugins are found through the application's library paths.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    static_cast<void>(vd::mayCarryColorProfile(bytes));
    try {
        if (vd::isSvgPicture(bytes) && !vd::selfContainedSvg(vd::selfContainedSvg(bytes).bytes).refused.isEmpty())
            __builtin_trap();
    } catch (const vd::ImageDecodeError&) {
    }
    try {
        vd::DecodeOptions options;
        options.maxPixels = kFuzzPixels;
        const QImage image = vd::decodeImageSrgbSync(bytes, options);
        if (image.isNull() || std::int64_t{image.width()} * image.height() > kFuzzPixels) __builtin_trap();
    } catch (const vd::ImageDecodeError&) {
    }
    try {
        vd::AnimatedFrameStream stream(bytes);
        const int count = stream.frameCount();
        for (int index : {1, count + 1, 0, count - 1})
            if (!stream.seek(index)) __builtin_trap();
    } catch (const vd::ImageDecodeError&) {
    }
    return 0;
}
