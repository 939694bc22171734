// com.tessaryn/ai-bg-removal: foreground masks and face landmarks. No foreground model ships
// with this system, so the probe reports masks unavailable for want of hardware support and a
// mask request answers UNSUPPORTED once its arguments are checked; face landmarks are found
// with the model Debian ships (vision_face_landmarks.h).
#pragma once

#include "framework/channels/encodable_value.h"

#include <cstdint>
#include <span>

namespace vd {

class BinaryMessenger;

class VisionBackgroundRemoval {
  public:
    static void registerChannel(BinaryMessenger& messenger);
};

// A mask value to a byte: 1 or more is 255, else max(v, 0) × 255 to the nearest, halves up.
uint8_t maskByteFromFloat(float value);

// One-component mask rows (8-bit, 32-bit float or 16-bit half float, bytesPerRow apart) to
// a {alpha, width, height, instanceCount} map with tightly packed rows.
enum class MaskFormat { Byte, Float32, Float16 };
EncodableValue extractAlphaBytes(std::span<const uint8_t> rows, int width, int height, size_t bytesPerRow,
                                 MaskFormat format, int instanceCount);

}  // namespace vd
