#include "runner/services/vision_background_removal.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_table.h"
#include "framework/channels/probe_answer.h"
#include "runner/services/vision_face_landmarks.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace vd {

namespace {

bool hasPictureBytes(const EncodableValue& arguments) {
    return asMap(arguments) && MethodArguments(arguments).getBytes("pngBytes");
}

float halfToFloat(uint16_t half) {
    const int exponent = (half >> 10) & 0x1f;
    const int mantissa = half & 0x3ff;
    const float sign = (half & 0x8000) ? -1.0f : 1.0f;
    if (exponent == 0) return sign * 0.0f;  // subnormals count as zero
    if (exponent == 31) return mantissa ? NAN : sign * INFINITY;
    return sign * std::ldexp(1.0f + mantissa / 1024.0f, exponent - 15);
}

}  // namespace

void VisionBackgroundRemoval::registerChannel(BinaryMessenger& messenger) {
    MethodChannel(messenger, channels::kAiBackgroundRemoval)
        .setMethodCallHandler(methodTable({
            {"probe",
             [](const EncodableValue&, const MethodResult& result) {
                 result.success(probeUnavailable(ProbeUnavailableReason::Hardware));
             }},
            {"isVisionAvailable", [](const EncodableValue&, const MethodResult& result) { result.success(false); }},
            {"removeBackgroundWithVision",
             [](const EncodableValue& arguments, const MethodResult& result) {
                 if (!hasPictureBytes(arguments)) {
                     result.error("INVALID_ARGS", "removeBackgroundWithVision requires { pngBytes: Uint8List }");
                     return;
                 }
                 result.error("UNSUPPORTED", "Foreground masks are not available on this system.");
             }},
            {"detectFaceLandmarks", &VisionFaceLandmarks::handle},
        }));
}

uint8_t maskByteFromFloat(float value) {
    if (value >= 1.0f) return 255;
    if (!(value > 0.0f)) return 0;  // negatives and not-a-number
    return static_cast<uint8_t>(std::lround(static_cast<double>(value) * 255.0));
}

EncodableValue extractAlphaBytes(std::span<const uint8_t> rows, int width, int height, size_t bytesPerRow,
                                 MaskFormat format, int instanceCount) {
    const size_t componentSize = format == MaskFormat::Byte ? 1 : format == MaskFormat::Float32 ? 4 : 2;
    if (width < 0 || height < 0) throw std::invalid_argument("mask size is negative");
    const uint64_t rowBytes = static_cast<uint64_t>(width) * componentSize;
    if (height > 0 &&
        (bytesPerRow < rowBytes || (static_cast<uint64_t>(height) - 1) * bytesPerRow + rowBytes > rows.size()))
        throw std::invalid_argument("mask rows are shorter than their size says");
    EncodableBytes alpha(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rows.data() + static_cast<size_t>(y) * bytesPerRow;
        uint8_t* out = alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        if (format == MaskFormat::Byte) {
            std::memcpy(out, row, static_cast<size_t>(width));
            continue;
        }
        for (int x = 0; x < width; ++x) {
            float value = 0;
            if (format == MaskFormat::Float32) {
                std::memcpy(&value, row + static_cast<size_t>(x) * 4, 4);
            } else {
                uint16_t half = 0;
                std::memcpy(&half, row + static_cast<size_t>(x) * 2, 2);
                value = halfToFloat(half);
            }
            out[x] = maskByteFromFloat(value);
        }
    }
    return EncodableMap{{"alpha", std::move(alpha)},
                        {"width", int64_t{width}},
                        {"height", int64_t{height}},
                        {"instanceCount", int64_t{instanceCount}}};
}

}  // namespace vd
