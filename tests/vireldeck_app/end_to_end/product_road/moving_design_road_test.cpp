// A design whose animated picture plays, opened in the real program: the live view, stills at
// their own moments and every frame of a video show the frame due then. And the stills carry the
// design's colour profile and metadata, as exiftool and pngcheck read them.
#include "layers/image/animated_image_layer.h"
#include "support/exif_with_location.h"
#include "support/keep_for_look.h"
#include "support/pixels_apart.h"
#include "support/three_colour_gif.h"
#include "support/video_stream_probe.h"
#include "vireldeck_app/end_to_end/product_road/design_road_support.h"
#include "vireldeck_app/end_to_end/product_road/product_road_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace vd::test {
namespace {

constexpr int kFrameMs = 300;

// A square design filled by the playing picture, over a white poster.
EditorDocumentState movingDesign(const QByteArray& gif) {
    LayerCommon common;
    common.id = "animated";
    common.name = "Animated";
    common.bounds = QRectF(0, 0, 1024, 1024);
    QImage poster(64, 64, QImage::Format_ARGB32);
    poster.fill(Qt::white);
    EditorDocumentState design;
    design.name = "Moving";
    design.canvasSize = QSizeF(1024, 1024);
    design.layers = {std::make_shared<AnimatedImageLayer>(common, gif, pngOf(poster),
                                                          std::vector<int>{kFrameMs, kFrameMs, kFrameMs})};
    return design;
}

// Which of the picture's colours fills the centre of a frame: 'r', 'g' or 'b'; '?' for none.
char shownColour(const QImage& frame) {
    const QRect area = centreOf(frame, frame.height() / 5);
    int counts[3] = {0, 0, 0};
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QColor c = QColor::fromRgb(frame.pixel(x, y));
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90) ++counts[0];
            if (c.green() > 180 && c.red() < 90 && c.blue() < 90) ++counts[1];
            if (c.blue() > 180 && c.red() < 90 && c.green() < 90) ++counts[2];
        }
    const int best = int(std::max_element(counts, counts + 3) - counts);
    return counts[best] * 4 > area.width() * area.height() / 8 ? "rgb"[best] : '?';
}

// The picture's colours over the whole screen at each shot: the live view's icon is one of them.
QString liveColours(int shots, int apartMs) {
    QString seen;
    QTemporaryDir dir;
    for (int i = 0; i < shots; ++i) {
        const QString path = dir.filePath(QStringLiteral("screen%1.png").arg(i));
        QProcess shot;
        shot.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
        shot.waitForFinished(60000);
        const QImage screen(path);
        int counts[3] = {0, 0, 0};
        for (int y = 0; y < screen.height(); y += 3)
            for (int x = 0; x < screen.width(); x += 3) {
                const QColor c = QColor::fromRgb(screen.pixel(x, y));
                counts[0] += c.red() > 200 && c.green() < 60 && c.blue() < 60;
                counts[1] += c.green() > 200 && c.red() < 60 && c.blue() < 60;
                counts[2] += c.blue() > 200 && c.red() < 60 && c.green() < 60;
            }
        const int best = int(std::max_element(counts, counts + 3) - counts);
        seen.append(counts[best] > 200 ? QLatin1Char("rgb"[best]) : QLatin1Char('?'));
        if (i == 0) keepForLook(screen, QStringLiteral("moving_design_live"));
        QTest::qWait(apartMs);
    }
    return seen;
}

// The video's frames at the given indices, decoded by ffmpeg.
std::vector<QImage> videoFrames(const QString& video, const std::vector<int>& indices) {
    QTemporaryDir dir;
    QStringList picks;
    for (const int n : indices) picks << QStringLiteral("eq(n\\,%1)").arg(n);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), video, QStringLiteral("-vf"),
                  QStringLiteral("select='%1'").arg(picks.join('+')), QStringLiteral("-vsync"), QStringLiteral("0"),
                  dir.filePath(QStringLiteral("frame%02d.png"))});
    EXPECT_TRUE(ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0)
        << ffmpeg.readAllStandardError().toStdString();
    std::vector<QImage> frames;
    for (size_t i = 0; i < indices.size(); ++i)
        frames.push_back(QImage(dir.filePath(QStringLiteral("frame%1.png").arg(i + 1, 2, 10, QLatin1Char('0'))))
                             .convertToFormat(QImage::Format_RGB32));
    return frames;
}

TEST_F(DesignRoad, AnAnimatedPictureMovesInTheLiveViewInStillsAndInEveryVideoFrame) {
    if (const std::optional<std::string> why = missingTool({"convert", "import", "ffmpeg", "ffprobe"}))
        GTEST_SKIP() << *why;
    const QByteArray gif = threeColourGif(kFrameMs, 64);
    ASSERT_FALSE(gif.isEmpty());
    const QJsonObject starter = openDesign(QStringLiteral("moving"), movingDesign(gif));
    ASSERT_FALSE(starter.isEmpty());
    const std::vector<QImage> stills = closeUpStills(starter, {0, 100, 400});
    ASSERT_EQ(stills.size(), 3u);
    const QJsonArray rendered = client({call(QStringLiteral("render_appicon_showcase"),
                                             {{QStringLiteral("format"), QStringLiteral("mp4")}}, kVideoCallCapMs)});
    ASSERT_EQ(rendered.size(), 1);

    // Stills: the frame due at each moment, and nothing else moves between them.
    keepForLook(stills[0], QStringLiteral("moving_design_still_0ms"));
    keepForLook(stills[2], QStringLiteral("moving_design_still_400ms"));
    EXPECT_EQ(shownColour(stills[0]), 'r');
    EXPECT_EQ(shownColour(stills[1]), 'r');
    EXPECT_EQ(shownColour(stills[2]), 'g');
    EXPECT_LT(pixelsApart(stills[0], stills[1], 8), stills[0].width() * stills[0].height() / 200)
        << "the same frame is due at 0 and 100 ms";

    // The video: each frame at its own time, the picture's frames changing and nothing else.
    const QJsonObject video = answerOf(rendered[0]);
    const QString path = video.value(QStringLiteral("path")).toString();
    keepFileForLook(path, QStringLiteral("moving_design.mp4"));
    const QJsonObject stream = probeVideoStream(path, QStringLiteral("codec_name,nb_read_frames"));
    EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264"));
    EXPECT_EQ(stream.value(QStringLiteral("nb_read_frames")).toString().toInt(), 31);
    const std::vector<QImage> frames = videoFrames(path, {0, 3, 12, 21});
    ASSERT_EQ(frames.size(), 4u);
    std::string shown;
    for (const QImage& frame : frames) shown += shownColour(frame);
    EXPECT_EQ(shown, "rrgb") << "frames 0, 3, 12 and 21: 0, 100, 400 and 700 ms";
    const int64_t settled = pixelsApart(frames[0], frames[1], 24), moved = pixelsApart(frames[0], frames[2], 24);
    EXPECT_GT(moved, frames[0].width() * frames[0].height() / 10) << "frames 0 and 12 show other picture frames";
    EXPECT_LT(settled, moved / 20) << "frames 0 and 3 show the same picture frame";

    // The live view plays on once the exports are done.
    const QString live = liveColours(8, 250);
    EXPECT_GE(QSet<QChar>(live.begin(), live.end()).size() - live.contains(QLatin1Char('?')), 2)
        << "the live view showed " << live.toStdString();
}

// The design's metadata, with an EXIF block that holds a location the design asks to strip.
DocumentMetadata describedMetadata() {
    DocumentMetadata metadata;
    metadata.title = "Morning Icon";
    metadata.author = "Ana Ruiz";
    metadata.copyright = "(c) 2024 Ana Ruiz";
    metadata.keywords = {"icon", "morning"};
    metadata.rating = 4;
    metadata.exifBlob = exifWithLocation();
    metadata.stripLocation = true;
    return metadata;
}

// Where a PNG render wrote its still, as its answer's text says.
QString stillPathOf(const QJsonValue& result) {
    const QJsonArray content = result.toObject().value(QStringLiteral("content")).toArray();
    const QString text = content.at(1).toObject().value(QStringLiteral("text")).toString();
    return QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("path")).toString();
}

QString toolReport(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(DesignRoad, AStillCarriesTheDesignsProfileAndMetadata) {
    if (const std::optional<std::string> why = missingTool({"exiftool", "pngcheck"})) GTEST_SKIP() << *why;
    QImage red(64, 64, QImage::Format_ARGB32);
    red.fill(Qt::red);
    EditorDocumentState design;
    design.name = "Described";
    design.canvasSize = QSizeF(1024, 1024);
    design.layers = {pictureLayer("red", red, QRectF(0, 0, 1024, 1024))};
    design.metadata = describedMetadata();
    ASSERT_FALSE(openDesign(QStringLiteral("described"), design).isEmpty());
    const QJsonArray results =
        client({call(QStringLiteral("render_appicon_showcase"), {{QStringLiteral("format"), QStringLiteral("png")}})});
    ASSERT_EQ(results.size(), 1);
    const QString still = stillPathOf(results[0]);
    ASSERT_TRUE(QFile::exists(still)) << still.toStdString();

    const QString chunks = toolReport(QStringLiteral("pngcheck"), {QStringLiteral("-v"), still});
    for (const char* chunk : {"chunk iCCP", "chunk eXIf", "chunk iTXt"})
        EXPECT_TRUE(chunks.contains(QLatin1String(chunk))) << chunk << "\n" << chunks.toStdString();
    const QJsonObject read =
        QJsonDocument::fromJson(
            toolReport(QStringLiteral("exiftool"), {QStringLiteral("-j"), QStringLiteral("-G"), still}).toUtf8())
            .array()
            .at(0)
            .toObject();
    SCOPED_TRACE(QJsonDocument(read).toJson().toStdString());
    EXPECT_EQ(read.value(QStringLiteral("ICC_Profile:ProfileDescription")).toString(),
              QStringLiteral("sRGB IEC61966-2.1"));
    EXPECT_EQ(read.value(QStringLiteral("XMP:Title")).toString(), QStringLiteral("Morning Icon"));
    EXPECT_EQ(read.value(QStringLiteral("XMP:Creator")).toString(), QStringLiteral("Ana Ruiz"));
    EXPECT_EQ(read.value(QStringLiteral("XMP:Rights")).toString(), QStringLiteral("(c) 2024 Ana Ruiz"));
    EXPECT_EQ(read.value(QStringLiteral("XMP:Subject")).toArray(), QJsonArray({"icon", "morning"}));
    EXPECT_EQ(read.value(QStringLiteral("XMP:Rating")).toInt(), 4);
    EXPECT_EQ(read.value(QStringLiteral("EXIF:Make")).toString(), QStringLiteral("Cam"));
    for (const QString& key : read.keys()) EXPECT_FALSE(key.contains(QLatin1String("GPS"))) << key.toStdString();
}

}  // namespace
}  // namespace vd::test
