// detectFaceLandmarks of com.tessaryn/ai-bg-removal: the faces of an encoded picture, each with
// its box and the twelve landmark regions, in pixels of the upright picture (origin top-left,
// y downwards). Left and right are the person's own: the left eye is the one on the picture's
// right in a frontal photograph. The model gives no pupils and no median line; those regions
// are answered empty, as for a face whose landmarks lack them.
#pragma once

#include "framework/channels/encodable_value.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSize>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vd {

class MethodResult;

class VisionFaceLandmarks {
  public:
    // A picture with more pixels is refused before it is decoded.
    static constexpr int64_t kMaxPixels = 40'000'000;

    // Checks the arguments on the calling thread, finds the faces on a worker and answers there.
    static void handle(const EncodableValue& arguments, const MethodResult& result);
    // {imageWidth, imageHeight, faces} of the upright picture; throws std::runtime_error with
    // the failure's text ("Failed to decode source image bytes." for bytes that are no picture).
    static EncodableMap run(const EncodableBytes& bytes);
    // The picture turned upright as its orientation says; none when the bytes do not decode.
    // Throws std::runtime_error for a picture over the pixel cap.
    static std::optional<QImage> decodeUpright(const EncodableBytes& bytes);
    // {id, boundingBox {x, y, w, h}, landmarks}: the twelve regions when the face has its 68
    // points, else an empty map.
    static EncodableMap serializeFace(int64_t id, const QRectF& box, const std::vector<QPointF>& points);
    // x0, y0, x1, y1, … of the points first..last of the 68 (inclusive).
    static EncodableList flattenRegion(const std::vector<QPointF>& points, size_t first, size_t last);
};

}  // namespace vd
