// The PNG form of a mask plane: 8-bit single-channel grey.
#pragma once

#include "layers/mask/layer_mask.h"

#include <QByteArray>

#include <stdexcept>

namespace vd {

// A mask plane that cannot be read: "Mask PNG is not a valid image".
class MaskFormatError : public std::runtime_error {
  public:
    MaskFormatError() : std::runtime_error("Mask PNG is not a valid image") {}
};

struct MaskPlane {
    QByteArray alpha;
    int width = 0;
    int height = 0;
};

class MaskCodec {
  public:
    // Planes larger than this many pixels are refused when read, before any allocation.
    static constexpr int64_t kMaxPixels = 16384LL * 16384LL;

    static QByteArray encodePng(const LayerMask& mask);
    // The grey (or first colour) channel of each pixel; alpha is not used. Throws
    // MaskFormatError for bytes that do not decode or a picture beyond kMaxPixels.
    static MaskPlane decodePng(const QByteArray& bytes);
};

}  // namespace vd
