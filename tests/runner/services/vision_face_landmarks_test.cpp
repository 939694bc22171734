// Face landmarks on photographs that ship with Debian (scikit-image's data), checked against
// scikit-image's own face cascade, an orientation tag written by exiftool, and the refusals.
#include "service_client_fixture.h"

#include "runner/services/vision_background_removal.h"
#include "runner/services/vision_face_landmarks.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "support/keep_for_look.h"
#include "support/python_runner.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <nlohmann/json.hpp>

namespace vd::test {
namespace {

const QString kPhotos = QStringLiteral("/usr/lib/python3/dist-packages/skimage/data/");
// Loading the 100 MB model on a busy machine, then searching the picture.
constexpr int kAnswerCapMs = 180000;

EncodableBytes fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return EncodableBytes(bytes.begin(), bytes.end());
}

QRectF boxOf(const EncodableValue& face) {
    const MethodArguments box(*MethodArguments(face).find("boundingBox"));
    return {*box.getDouble("x"), *box.getDouble("y"), *box.getDouble("w"), *box.getDouble("h")};
}

std::vector<QPointF> regionOf(const EncodableValue& face, const char* name) {
    const EncodableMap& landmarks = *asMap(*MethodArguments(face).find("landmarks"));
    const EncodableList& flat = *asList(*landmarks.find(name));
    std::vector<QPointF> points;
    for (size_t i = 0; i + 1 < flat.size(); i += 2) points.emplace_back(*asDouble(flat[i]), *asDouble(flat[i + 1]));
    return points;
}

QPointF centreOf(const std::vector<QPointF>& points) {
    QPointF sum;
    for (const QPointF& point : points) sum += point;
    return points.empty() ? sum : sum / double(points.size());
}

double overlap(const QRectF& a, const QRectF& b) {
    const QRectF both = a.intersected(b);
    const double shared = both.width() * both.height();
    return shared / (a.width() * a.height() + b.width() * b.height() - shared);
}

class FaceLandmarksTest : public ServiceClientFixture {
  protected:
    FaceLandmarksTest() { VisionBackgroundRemoval::registerChannel(host); }

    MethodResponse detect(const EncodableBytes& bytes) {
        return call(channels::kAiBackgroundRemoval, "detectFaceLandmarks", args({{"pngBytes", bytes}}), kAnswerCapMs);
    }
    const EncodableList& facesOf(const MethodResponse& answer) {
        return *asList(*MethodArguments(answer.result).find("faces"));
    }
};

// The astronaut's face where scikit-image's cascade finds it, its twelve regions in their
// places: the person's left eye on the picture's right, brows over eyes over nose over lips.
TEST_F(FaceLandmarksTest, FindsTheAstronautsFaceAndItsRegions) {
    const MethodResponse answer = detect(fileBytes(kPhotos + "astronaut.png"));
    ASSERT_EQ(answer.kind, MethodResponse::Kind::Success) << answer.errorMessage.value_or("");
    const MethodArguments read(answer.result);
    EXPECT_EQ(read.getInt("imageWidth"), 512);
    EXPECT_EQ(read.getInt("imageHeight"), 512);
    const EncodableList& faces = facesOf(answer);
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(MethodArguments(faces[0]).getInt("id"), 0);

    const nlohmann::json cascade = nlohmann::json::parse(runPython(R"(
import json, os, skimage.data as d
from skimage.feature import Cascade
found = Cascade(os.path.join(os.path.dirname(d.__file__), "lbpcascade_frontalface_opencv.xml")).detect_multi_scale(
    img=d.astronaut(), scale_factor=1.2, step_ratio=1, min_size=(60, 60), max_size=(300, 300))
print(json.dumps([[f["c"], f["r"], f["width"], f["height"]] for f in found]))
)"));
    ASSERT_EQ(cascade.size(), 1u);
    const QRectF reference(cascade[0][0], cascade[0][1], cascade[0][2], cascade[0][3]);
    const QRectF box = boxOf(faces[0]);
    EXPECT_GT(overlap(box, reference), 0.5) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();

    const EncodableMap& landmarks = *asMap(*MethodArguments(faces[0]).find("landmarks"));
    EXPECT_EQ(landmarks.size(), 12u);
    const struct {
        const char* name;
        size_t points;
    } regions[] = {{"faceContour", 17}, {"leftEye", 6},   {"rightEye", 6},   {"leftEyebrow", 5},
                   {"rightEyebrow", 5}, {"nose", 5},      {"noseCrest", 4},  {"outerLips", 12},
                   {"innerLips", 8},    {"leftPupil", 0}, {"rightPupil", 0}, {"medianLine", 0}};
    for (const auto& region : regions) EXPECT_EQ(regionOf(faces[0], region.name).size(), region.points) << region.name;
    const QPointF leftEye = centreOf(regionOf(faces[0], "leftEye"));
    const QPointF rightEye = centreOf(regionOf(faces[0], "rightEye"));
    const QPointF nose = centreOf(regionOf(faces[0], "nose"));
    const QPointF lips = centreOf(regionOf(faces[0], "outerLips"));
    EXPECT_GT(leftEye.x(), rightEye.x());
    EXPECT_LT(centreOf(regionOf(faces[0], "leftEyebrow")).y(), leftEye.y());
    EXPECT_LT(std::max(leftEye.y(), rightEye.y()), nose.y());
    EXPECT_LT(nose.y(), lips.y());
    EXPECT_TRUE(box.adjusted(-10, -10, 10, 10).contains(lips));

    QImage look(kPhotos + "astronaut.png");
    QPainter painter(&look);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::yellow, 1.5));
    painter.drawRect(box);
    for (const auto& region : regions)
        for (const QPointF& point : regionOf(faces[0], region.name)) painter.drawEllipse(point, 1.5, 1.5);
    painter.end();
    keepForLook(look, QStringLiteral("face_landmarks_astronaut"));
}

// A sideways JPEG whose tag says "turn 90° clockwise" answers in the upright frame: the upright
// picture's size, and the face where the upright picture has it.
TEST_F(FaceLandmarksTest, AnOrientationTagTurnsTheAnswerUpright) {
    const QImage upright = QImage(kPhotos + "astronaut.png").copy(0, 0, 512, 400);
    ASSERT_TRUE(upright.save(QString::fromStdString(tempPath("upright.jpg")), "JPEG", 95));
    const QString sideways = QString::fromStdString(tempPath("sideways.jpg"));
    ASSERT_TRUE(upright.transformed(QTransform().rotate(-90)).save(sideways, "JPEG", 95));
    runTool("exiftool", {"-q", "-overwrite_original", "-Orientation#=6", sideways});

    const MethodResponse straight = detect(fileBytes(QString::fromStdString(tempPath("upright.jpg"))));
    const MethodResponse turned = detect(fileBytes(sideways));
    ASSERT_EQ(turned.kind, MethodResponse::Kind::Success) << turned.errorMessage.value_or("");
    EXPECT_EQ(MethodArguments(turned.result).getInt("imageWidth"), 512);
    EXPECT_EQ(MethodArguments(turned.result).getInt("imageHeight"), 400);
    ASSERT_EQ(facesOf(straight).size(), 1u);
    ASSERT_EQ(facesOf(turned).size(), 1u);
    EXPECT_GT(overlap(boxOf(facesOf(turned)[0]), boxOf(facesOf(straight)[0])), 0.8);
    const QPointF eye = centreOf(regionOf(facesOf(turned)[0], "leftEye"));
    const QPointF expected = centreOf(regionOf(facesOf(straight)[0], "leftEye"));
    EXPECT_LT(QLineF(eye, expected).length(), 6.0);
}

TEST_F(FaceLandmarksTest, NoFaceIsNoFailureAndOnlyPicturesAreSearched) {
    const MethodResponse coffee = detect(fileBytes(kPhotos + "coffee.png"));
    EXPECT_EQ(coffee, MethodResponse::success(EncodableMap{
                          {"imageWidth", int64_t{600}}, {"imageHeight", int64_t{400}}, {"faces", EncodableList{}}}));
    EXPECT_EQ(detect(EncodableBytes{137, 80, 78, 71}),
              MethodResponse::error("VISION_FAILED", "Failed to decode source image bytes."));
    // A header that promises 8000 × 6000 pixels is refused before anything is decoded.
    const std::string header = runPython(R"(
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
header = chunk(b"IHDR", struct.pack(">IIBBBBB", 8000, 6000, 8, 2, 0, 0, 0))
sys.stdout.write((b"\x89PNG\r\n\x1a\n" + header + chunk(b"IDAT", b"") + chunk(b"IEND", b"")).hex())
)");
    const QByteArray huge = QByteArray::fromHex(QByteArray::fromStdString(header));
    EXPECT_EQ(detect(EncodableBytes(huge.begin(), huge.end())),
              MethodResponse::error("VISION_FAILED", "The picture has more than 40 million pixels."));
}

}  // namespace
}  // namespace vd::test
