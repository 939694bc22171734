#include "runner/services/vision_face_landmarks.h"

#include "framework/async/worker_pool.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_result.h"
#include "runner/services/face_landmark_model.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <array>
#include <climits>

namespace vd {
namespace {

constexpr const char* kDecodeFailed = "Failed to decode source image bytes.";
constexpr size_t kShapePoints = 68;

struct Region {
    const char* name;
    size_t first;
    size_t last;  // inclusive; first > last: the model has no such region
};

// The 68-point model's regions by the person's own left and right: points 36-41 outline the eye
// on the picture's left, which is the person's right eye.
constexpr std::array<Region, 12> kRegions{{
    {"faceContour", 0, 16},
    {"rightEyebrow", 17, 21},
    {"leftEyebrow", 22, 26},
    {"noseCrest", 27, 30},
    {"nose", 31, 35},
    {"rightEye", 36, 41},
    {"leftEye", 42, 47},
    {"outerLips", 48, 59},
    {"innerLips", 60, 67},
    {"leftPupil", 1, 0},
    {"rightPupil", 1, 0},
    {"medianLine", 1, 0},
}};

}  // namespace

void VisionFaceLandmarks::handle(const EncodableValue& arguments, const MethodResult& result) {
    const EncodableBytes* bytes = asMap(arguments) ? MethodArguments(arguments).getBytes("pngBytes") : nullptr;
    if (bytes == nullptr) {
        result.error("INVALID_ARGS", "detectFaceLandmarks requires { pngBytes: Uint8List }");
        return;
    }
    WorkerPool::shared().post([result, bytes = *bytes] {
        try {
            result.success(run(bytes));
        } catch (const std::exception& error) {
            result.error("VISION_FAILED", error.what());
        }
    });
}

std::optional<QImage> VisionFaceLandmarks::decodeUpright(const EncodableBytes& bytes) {
    if (bytes.empty() || bytes.size() > size_t(INT_MAX)) return std::nullopt;
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // A format that cannot tell its size before decoding is still bounded by the reader's own
    // allocation limit.
    const QSize stored = reader.size();
    if (stored.isValid() && int64_t(stored.width()) * stored.height() > kMaxPixels)
        throw std::runtime_error("The picture has more than " + std::to_string(kMaxPixels / 1'000'000) +
                                 " million pixels.");
    QImage picture = reader.read();
    if (picture.isNull()) return std::nullopt;
    return picture;
}

EncodableMap VisionFaceLandmarks::run(const EncodableBytes& bytes) {
    const std::optional<QImage> picture = decodeUpright(bytes);
    if (!picture) throw std::runtime_error(kDecodeFailed);
    EncodableList faces;
    for (const DetectedFace& face : FaceLandmarkModel::detect(*picture))
        faces.emplace_back(serializeFace(int64_t(faces.size()), face.box, face.points));
    return EncodableMap{{"imageWidth", int64_t{picture->width()}},
                        {"imageHeight", int64_t{picture->height()}},
                        {"faces", std::move(faces)}};
}

EncodableMap VisionFaceLandmarks::serializeFace(int64_t id, const QRectF& box, const std::vector<QPointF>& points) {
    EncodableMap landmarks;
    if (points.size() == kShapePoints)
        for (const Region& region : kRegions)
            landmarks.set(region.name, flattenRegion(points, region.first, region.last));
    return EncodableMap{
        {"id", id},
        {"boundingBox", EncodableMap{{"x", box.x()}, {"y", box.y()}, {"w", box.width()}, {"h", box.height()}}},
        {"landmarks", std::move(landmarks)}};
}

EncodableList VisionFaceLandmarks::flattenRegion(const std::vector<QPointF>& points, size_t first, size_t last) {
    EncodableList flat;
    for (size_t i = first; i <= last && i < points.size(); ++i) {
        flat.emplace_back(points[i].x());
        flat.emplace_back(points[i].y());
    }
    return flat;
}

}  // namespace vd
