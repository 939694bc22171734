// The PNG form of a mask plane: 8-bit single-channel grey.
#pragma once

#include "layers/mask/layer_mask.h"

#include <QByteArray>
#include <QSize>

#include <functional>
#include <optional>
#include <stdexcept>

namespace vd {

// A mask plane that cannot be read: "Mask PNG is not a valid image".
class MaskFormatError : public std::runtime_error {
  public:
    MaskFormatError() : std::runtime_error("Mask PNG is not a valid image") {}
};

// A decode that its caller gave up on before it ended.
class MaskDecodeCancelled : public std::runtime_error {
  public:
    MaskDecodeCancelled() : std::runtime_error("the mask's decode was cancelled") {}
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

    // An encoded mask's own PNG; else the plane encoded.
    static QByteArray encodePng(const LayerMask& mask);
    // The size the PNG's header states, read without decoding a pixel. Throws MaskFormatError
    // for bytes that are not a PNG, whose chunks claim more than they hold, or beyond kMaxPixels.
    static QSize pngSize(const QByteArray& bytes);
    // The grey (or first colour) channel of each pixel; alpha is not used. Throws
    // MaskFormatError for bytes that do not decode or a picture beyond kMaxPixels.
    static MaskPlane decodePng(const QByteArray& bytes);
    // The same plane at `size` (within the stored size): each pixel the mean of the stored
    // pixels it covers (MaskPlaneScaler). Rows are read one at a time and folded in, so the
    // decode holds the result and a row, never the whole plane (an interlaced PNG, whose rows
    // come in seven passes, is read whole first). `cancelled` is asked between rows; true ends
    // the decode with MaskDecodeCancelled.
    static MaskPlane decodePng(const QByteArray& bytes, QSize size, const std::function<bool()>& cancelled = {});

  private:
    static MaskPlane decode(const QByteArray& bytes, std::optional<QSize> size, const std::function<bool()>& cancelled);
};

}  // namespace vd
