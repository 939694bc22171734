// A phone, a foldable unfolding and a laptop opening its lid, each rendered through the real
// client as a 1080p frame and an MP4 that ffprobe reads as H.264 in BT.709, and saved as a
// project that other zip readers accept. The timelines are cut to the shortest length at the
// lowest frame rate the vocabulary allows, their keys scaled so each motion still completes.
#include "support/keep_for_look.h"
#include "support/pixels_apart.h"
#include "support/squeezed_timeline.h"
#include "support/video_stream_probe.h"
#include "vireldeck_app/end_to_end/product_road/product_road_fixture.h"
#include "vireldeck_app/end_to_end/product_road/saved_file_peers.h"

#include <QJsonDocument>

#include <algorithm>
#include <climits>

namespace vd::test {
namespace {

struct DeviceRoad {
    QString device;
    QString templateId;
    // The second frame, as a fraction of the length, and what moved by then: the phone's orbit
    // comes back to where it started, so it is looked at halfway.
    double laterAt;
    const char* moved;
};

const QList<DeviceRoad> kDeviceRoads = {
    {QStringLiteral("phone_island"), QStringLiteral("hero_orbit"), 0.5, "the camera's orbit"},
    {QStringLiteral("phone_duo"), QStringLiteral("unfold_reveal"), 1.0, "the hinge, closed to open"},
    {QStringLiteral("macbook_pro"), QStringLiteral("macbook_lid_reveal"), 1.0, "the lid, closed to open"}};

// `timeline` at `durationMs` and `fps`, its moves squeezed into the new length.
QJsonObject shortened(QJsonObject timeline, int durationMs, int fps) {
    timeline = squeezedTimeline(std::move(timeline), durationMs);
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    settings.insert(QStringLiteral("fps"), fps);
    timeline.insert(QStringLiteral("settings"), settings);
    return timeline;
}

void expectPlayableVideo(const QJsonObject& answer, const QString& device) {
    const QString path = answer.value(QStringLiteral("path")).toString();
    const QJsonObject stream = probeVideoStream(path, QStringLiteral("codec_name,width,height,nb_read_frames,r_frame_rate,"
                                                                     "duration,color_primaries,color_transfer,color_space"));
    SCOPED_TRACE(device.toStdString() + ": " + QJsonDocument(stream).toJson(QJsonDocument::Compact).toStdString());
    EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264"));
    const int width = stream.value(QStringLiteral("width")).toInt();
    const int height = stream.value(QStringLiteral("height")).toInt();
    EXPECT_EQ(std::min(width, height), 1080);
    EXPECT_EQ(width, answer[QStringLiteral("size")][QStringLiteral("width")].toInt());
    EXPECT_EQ(height, answer[QStringLiteral("size")][QStringLiteral("height")].toInt());
    for (const char* field : {"color_primaries", "color_transfer", "color_space"})
        EXPECT_EQ(stream.value(QLatin1String(field)).toString(), QStringLiteral("bt709")) << field;
    // Both ends of the timeline are frames (n + 1 of them for n = fps × length), and the file
    // lasts one frame past the last frame's time, so its frame count is its rate times its length.
    const int frames = stream.value(QStringLiteral("nb_read_frames")).toString().toInt();
    const QStringList rate = stream.value(QStringLiteral("r_frame_rate")).toString().split(QLatin1Char('/'));
    const double fps = rate.value(0).toDouble() / std::max(1.0, rate.value(1).toDouble());
    const double seconds = stream.value(QStringLiteral("duration")).toString().toDouble();
    EXPECT_EQ(fps, answer.value(QStringLiteral("fps")).toInt());
    EXPECT_EQ(frames, qRound(fps * seconds));
    EXPECT_EQ(frames, answer.value(QStringLiteral("frames")).toInt());
    EXPECT_EQ(frames, qRound(fps * answer.value(QStringLiteral("durationMs")).toInt() / 1000.0) + 1);
}

TEST_F(ProductRoad, APhoneAFoldableAndALaptopRenderFramesAndVideosAt1080p) {
    if (const std::optional<std::string> why = missingTool({"ffprobe", "unzip", "python3"})) GTEST_SKIP() << *why;
    const QJsonObject showcase = newProjectShowcase(3);
    const QJsonObject starter = showcase.value(QStringLiteral("timeline")).toObject();
    const QJsonObject vocabulary = showcase.value(QStringLiteral("vocabulary")).toObject();
    int fps = INT_MAX;
    for (const QJsonValue& rate : vocabulary.value(QStringLiteral("fps")).toArray()) fps = std::min(fps, rate.toInt());
    const int durationMs = vocabulary[QStringLiteral("durationMs")][QStringLiteral("min")].toInt();
    ASSERT_GT(durationMs, 0);
    ASSERT_LT(fps, INT_MAX);

    // Each device's template, fitted by the program to that device.
    QJsonArray fitting;
    for (const DeviceRoad& road : kDeviceRoads) {
        fitting.append(call(QStringLiteral("set_showcase_timeline"),
                            {{QStringLiteral("timeline"), onDevice(starter, road.device)}}));
        fitting.append(
            call(QStringLiteral("apply_showcase_template"), {{QStringLiteral("templateId"), road.templateId}}));
    }
    const QJsonArray fitted = client(fitting);
    ASSERT_EQ(fitted.size(), fitting.size());

    // Then per device: the short timeline, its first frame and a later one, the video and a save.
    QJsonArray rendering;
    for (qsizetype i = 0; i < kDeviceRoads.size(); ++i) {
        const DeviceRoad& road = kDeviceRoads[i];
        answerOf(fitted[2 * i]);
        const QJsonObject templ = answerOf(fitted[2 * i + 1]).value(QStringLiteral("timeline")).toObject();
        rendering.append(call(QStringLiteral("set_showcase_timeline"),
                              {{QStringLiteral("timeline"), shortened(templ, durationMs, fps)}}));
        rendering.append(call(QStringLiteral("render_appicon_showcase"),
                              {{QStringLiteral("format"), QStringLiteral("png")}, {QStringLiteral("timeMs"), 0}}));
        rendering.append(call(QStringLiteral("render_appicon_showcase"),
                              {{QStringLiteral("format"), QStringLiteral("png")},
                               {QStringLiteral("timeMs"), qRound(durationMs * road.laterAt)}}));
        rendering.append(call(QStringLiteral("render_appicon_showcase"),
                              {{QStringLiteral("format"), QStringLiteral("mp4")}}, kVideoCallCapMs));
        rendering.append(call(QStringLiteral("save_project"),
                              {{QStringLiteral("path"),
                                program.home() + QLatin1Char('/') + road.device + QStringLiteral(".vireldeck")}}));
    }
    const QJsonArray rendered = client(rendering);
    ASSERT_EQ(rendered.size(), rendering.size());

    for (qsizetype i = 0; i < kDeviceRoads.size(); ++i) {
        const DeviceRoad& road = kDeviceRoads[i];
        SCOPED_TRACE(road.device.toStdString());
        const qsizetype at = 5 * i;
        const QJsonObject set = answerOf(rendered[at]);
        EXPECT_EQ(set.value(QStringLiteral("durationMs")).toInt(), durationMs);
        EXPECT_FALSE(set.contains(QStringLiteral("unread")))
            << "keys were dropped: " << QJsonDocument(set).toJson().toStdString();
        EXPECT_FALSE(set.contains(QStringLiteral("changed"))) << QJsonDocument(set).toJson().toStdString();

        const QImage first = frameOf(rendered[at + 1]);
        const QImage later = frameOf(rendered[at + 2]);
        ASSERT_FALSE(first.isNull() || later.isNull());
        const QString name = road.device + QLatin1Char('_') + road.templateId;
        keepForLook(first, name + QStringLiteral("_at_0ms"));
        keepForLook(later, name + QStringLiteral("_at_%1ms").arg(qRound(durationMs * road.laterAt)));
        EXPECT_EQ(std::min(first.width(), first.height()), 1080);
        // The short timeline still carries the whole motion: by the later frame it has changed
        // a large part of the picture.
        const int64_t apart = pixelsApart(first, later, 32);
        EXPECT_GT(apart, int64_t(first.width()) * first.height() / 10)
            << road.moved << ": only " << apart << " pixels differ";
        expectPlayableVideo(answerOf(rendered[at + 3]), road.device);
        const QJsonObject saved = answerOf(rendered[at + 4]);
        expectPeersReadSavedProject(saved.value(QStringLiteral("path")).toString());
    }
}

}  // namespace
}  // namespace vd::test
