// A person's walk through the real program's window, with the pointer and keys only: a picture on
// the device's screen through the open dialog, a scrub along the timeline, a longer lens in the
// camera card, and a video export with its progress pill. Each step is checked where its effect
// shows: the Showcase the program reports over its MCP tools, the screen, or the written file.
#include "support/keep_for_look.h"
#include "support/pixels_apart.h"
#include "support/squeezed_timeline.h"
#include "support/test_paths.h"
#include "support/video_stream_probe.h"
#include "support/vireldeck_program.h"
#include "vireldeck_app/end_to_end/window_walk/x_hand_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

using vd::test::VireldeckProgram;
using vd::test::XHand;

// Generous: the program starts slowly on a machine busy with other suites.
constexpr int kSceneCapMs = 180000;
constexpr int kStepCapMs = 60000;
// A one-second video is 31 frames at 1080p through the software renderer: under a minute on an
// idle machine, several on a busy one.
constexpr int kExportCapMs = 600000;
const QByteArray kSceneShown = "the 3D scene is on screen";

// The frame the window opens at: its saved size, centred on the 1920x1080 screen.
constexpr QSize kFrame{1440, 900};

// Where the controls are in that frame, from the window's top-left corner (read off screenshots).
namespace at {
constexpr QPoint pictureTile{1273, 216};           // Style tab, Screen card: the "Picture" tile
constexpr QRect pictureWell{1150, 270, 245, 140};  // below it once chosen: "Drop a picture, or click to choose a file"
constexpr QPoint rulerStart{116, 622};             // the timeline's ruler at 0:00.00, where the playhead stands
constexpr QPoint rulerHalf{176, 622};              // the ruler half a second on, for a one-second video
constexpr QPoint cameraTab{1332, 121};             // the inspector's tab bar: the camera tab
constexpr QRect focalField{1227, 567, 174, 25};    // Camera tab, Camera card: the Focal field
constexpr QPoint exportButton{1378, 70};           // the top bar's Export button
constexpr QRect exportPanel{1110, 100, 315, 360};  // the panel the button opens, over the inspector
constexpr QPoint exportVideo{1268, 292};           // in it: the "Export video" button
constexpr QPoint rest{700, 71};                    // the top bar's empty middle, where the pointer waits
constexpr QRect viewport{160, 122, 798, 447};      // the 3D view
constexpr QRect timeReadout{126, 866, 52, 24};     // the playhead's time under the tracks, "0:00.00"
constexpr QRect pill{460, 112, 195, 31};           // the export's progress pill, over the top of the 3D view
constexpr QRect pillCount{475, 116, 152, 22};      // in it, right of the spinner: "Rendering frame 1 of 31"
}  // namespace at

// The pill's slate face in the dark theme.
constexpr QRgb kPillFace = qRgb(43, 54, 78);

double shareOf(const QImage& part, const std::function<bool(QRgb)>& test) {
    int64_t count = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) count += test(part.pixel(x, y));
    return static_cast<double>(count) / (part.width() * part.height());
}

// How much of a part of the screen wears the progress pill's face.
double pillShare(const QImage& part) {
    return shareOf(part, [](QRgb p) { return vd::test::channelGap(p, kPillFace) <= 12; });
}

double shareApart(const QImage& a, const QImage& b) {
    return static_cast<double>(vd::test::pixelsApart(a, b, 24)) / (a.width() * a.height());
}

// A small picture in strong colours, unlike anything on the starter's screen.
bool writeScreenPicture(const QString& path) {
    QImage picture(64, 40, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(255, x * 4, y * 6));
    return picture.save(path);
}

class WindowWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
        if (const std::optional<QString> why = XHand::missingTool()) GTEST_SKIP() << why->toStdString();
        if (QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
            GTEST_SKIP() << "ffprobe is not installed";
        ASSERT_TRUE(QFile::exists(vd::test::buildPath(VD_VIRELDECK_BINARY)));
        program.setWindowSize(kFrame);
        program.start();
        ASSERT_TRUE(program.waitForEndpoint(vd::test::kProgramStartCapMs)) << program.log().toStdString();
        ASSERT_TRUE(program.waitForLog(kSceneShown, kSceneCapMs)) << program.log().toStdString();
        const std::optional<QString> found =
            XHand::waitForWindow(program.process().processId(), QStringLiteral(" - Vireldeck$"), vd::test::kProgramStartCapMs);
        ASSERT_TRUE(found) << "no window of the program showed\n" << program.log().toStdString();
        frame = XHand::frameOf(*found);
        ASSERT_EQ(frame.size(), kFrame) << "the positions below are for this frame";
        hand.emplace(frame.topLeft(), at::rest);
    }

    // What the screen showed when a step failed, for the person reading the failure.
    void TearDown() override {
        if (HasFailure()) vd::test::keepForLook(XHand::screenshot(), QStringLiteral("window_walk_failed"));
    }

    QJsonObject showcase() {
        return program.callTool(QStringLiteral("get_showcase"), {}, kStepCapMs)
            .value(QStringLiteral("structuredContent"))
            .toObject()
            .value(QStringLiteral("timeline"))
            .toObject();
    }

    // The part of a screenshot at a place of the window.
    QImage part(const QImage& screen, QRect place) const { return screen.copy(place.translated(frame.topLeft())); }

    // The screen once `place` has shown the same pixels for a second (animations and renders
    // are done) and, when `before` is given, differs from how it was there; a null image when
    // that did not happen within the cap. A still second alone can be a window caught halfway:
    // on a busy machine a rebuilt card stayed blank for longer than that, its new widgets not yet
    // shown, and the click meant for them landed on the card behind. So the window must also
    // have answered a call after the pixels settled (its event loop came round, handling what it
    // had queued before) and kept them for another second.
    QImage settledScreen(QRect place, const QImage& before = {}) {
        QImage previous = XHand::screenshot();
        QElapsedTimer same;
        same.start();
        bool answered = false;
        QImage now;
        const bool settled = QTest::qWaitFor(
            [&] {
                now = XHand::screenshot();
                if (part(now, place) != part(previous, place)) {
                    same.restart();
                    answered = false;
                }
                previous = now;
                // The window draws the same pixels for the same state, so a few are a change.
                const bool changed =
                    before.isNull() || vd::test::pixelsApart(part(now, place), part(before, place), 24) >= 10;
                if (!changed || same.elapsed() < 1000) return false;
                if (answered) return true;
                showcase();  // any call: its answer comes from the window's event loop
                answered = true;
                same.restart();
                return false;
            },
            kStepCapMs);
        return settled ? now : QImage();
    }

    // The screen once the 3D view has settled, kept for a person to look at as `name`.
    QImage keptLook(const QString& name) {
        QImage screen = settledScreen(at::viewport);
        EXPECT_FALSE(screen.isNull()) << "the 3D view kept changing before " << name.toStdString();
        if (screen.isNull()) screen = XHand::screenshot();
        vd::test::keepForLook(screen, QStringLiteral("window_walk_") + name);
        return screen;
    }

    // Answers the program's file dialog titled `title` (a regular expression) with `path`, as a
    // person types it, and waits for the dialog to close.
    void answerFileDialog(const QString& title, const QString& path) {
        const std::optional<QString> dialog = XHand::waitForWindow(program.process().processId(), title, kStepCapMs);
        ASSERT_TRUE(dialog) << "no dialog titled " << title.toStdString() << " opened";
        ASSERT_TRUE(XHand::waitForFocus(*dialog, kStepCapMs)) << "the dialog did not take the keyboard";
        hand->key(QStringLiteral("ctrl+a"));
        hand->type(path);
        hand->key(QStringLiteral("Return"));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !XHand::showsWindow(program.process().processId(), title); }, kStepCapMs))
            << "the dialog stayed open";
    }

    // The shortest video the timeline takes (one second), with the starter's moves squeezed
    // into it so that the camera still moves along the timeline.
    void shortenToOneSecond() {
        const QJsonObject timeline = vd::test::squeezedTimeline(showcase(), 1000);
        const QJsonObject written = program.callTool(QStringLiteral("set_showcase_timeline"),
                                                     {{QStringLiteral("timeline"), timeline}}, kStepCapMs);
        ASSERT_EQ(written.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("durationMs")),
                  1000)
            << QJsonDocument(written).toJson().toStdString();
    }

    static bool hasFocal(const QJsonObject& timeline, double focal) {
        const QJsonArray keys =
            timeline.value(QStringLiteral("tracks")).toObject().value(QStringLiteral("orbit")).toArray();
        return std::any_of(keys.begin(), keys.end(), [focal](const QJsonValue& key) {
            return key.toObject().value(QStringLiteral("v")).toObject().value(QStringLiteral("focal")).toDouble() ==
                   focal;
        });
    }

    VireldeckProgram program{vd::test::buildPath(VD_VIRELDECK_BINARY)};
    QRect frame;
    std::optional<XHand> hand;
};

TEST_F(WindowWalk, PictureScrubLensAndVideoExportThroughTheWindow) {
    ASSERT_NO_FATAL_FAILURE(shortenToOneSecond());
    const QString picture = program.home() + QStringLiteral("/screen.png");
    const QString video = program.home() + QStringLiteral("/walk.mp4");
    ASSERT_TRUE(writeScreenPicture(picture));
    QImage screen = keptLook(QStringLiteral("0_opened"));

    // 1. The Picture tile shows a well; a click on it opens the file dialog, which takes a typed path.
    hand->click(at::pictureTile);
    screen = settledScreen(at::pictureWell, screen);
    ASSERT_FALSE(screen.isNull()) << "the Picture tile showed no well";
    hand->click(at::pictureWell.center());
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(QStringLiteral("^Open$"), picture));
    const QJsonObject onScreen{{QStringLiteral("mode"), QStringLiteral("picture")}, {QStringLiteral("path"), picture}};
    QJsonObject timeline;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            timeline = showcase();
            return timeline.value(QStringLiteral("settings")).toObject().value(QStringLiteral("screen")) == onScreen;
        },
        kStepCapMs))
        << QJsonDocument(timeline).toJson().toStdString();
    screen = keptLook(QStringLiteral("1_picture"));

    // 2. A drag along the ruler moves the playhead: the time under the tracks and the 3D view change.
    const QImage beforeScrub = screen;
    hand->drag(at::rulerStart, at::rulerHalf);
    ASSERT_FALSE(settledScreen(at::timeReadout, beforeScrub).isNull()) << "the time readout did not change";
    screen = keptLook(QStringLiteral("2_scrubbed"));
    EXPECT_GT(shareApart(part(screen, at::viewport), part(beforeScrub, at::viewport)), 0.05)
        << "the 3D view shows the same moment";

    // 3. In the camera tab, the Focal field takes a typed value: a camera key at the playhead.
    ASSERT_FALSE(hasFocal(showcase(), 120));
    hand->click(at::cameraTab);
    screen = settledScreen(at::focalField, screen);
    ASSERT_FALSE(screen.isNull()) << "the camera tab did not open";
    hand->doubleClick(at::focalField.center());
    hand->key(QStringLiteral("ctrl+a"));
    hand->type(QStringLiteral("120"));
    hand->key(QStringLiteral("Return"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            timeline = showcase();
            return hasFocal(timeline, 120);
        },
        kStepCapMs))
        << QJsonDocument(timeline).toJson().toStdString();
    screen = keptLook(QStringLiteral("3_lens"));

    // 4. Export, then "Export video" and a typed file name: the pill counts the frames being
    // rendered until the file is written.
    hand->click(at::exportButton);
    screen = settledScreen(at::exportPanel, screen);
    ASSERT_FALSE(screen.isNull()) << "the Export button opened no panel";
    const QImage underPill = part(screen, at::pill);
    ASSERT_LT(pillShare(underPill), 0.2) << "the 3D view looks like the pill before the export";
    hand->click(at::exportVideo);
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(QStringLiteral("^Export Video$"), video));
    QImage firstCount;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            firstCount = XHand::screenshot();
            return pillShare(part(firstCount, at::pill)) > 0.5;
        },
        kStepCapMs))
        << "no progress pill showed";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            screen = XHand::screenshot();
            return pillShare(part(screen, at::pill)) > 0.5 &&
                   vd::test::pixelsApart(part(screen, at::pillCount), part(firstCount, at::pillCount), 24) >= 10;
        },
        kExportCapMs))
        << "the pill's count did not move on";
    vd::test::keepForLook(screen, QStringLiteral("window_walk_4_exporting"));
    EXPECT_FALSE(QFile::exists(video)) << "the pill showed after the file was written";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(video); }, kExportCapMs)) << "no video was written\n"
                                                                                     << program.log().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            screen = XHand::screenshot();
            return pillShare(part(screen, at::pill)) < 0.2;
        },
        kStepCapMs))
        << "the pill stayed after the export";
    vd::test::keepForLook(screen, QStringLiteral("window_walk_5_exported"));
    const QJsonObject stream = vd::test::probeVideoStream(video, QStringLiteral("codec_name,width,height,nb_read_frames"));
    EXPECT_EQ(stream.value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264"));
    EXPECT_EQ(stream.value(QStringLiteral("width")).toInt(), 1920);
    EXPECT_EQ(stream.value(QStringLiteral("height")).toInt(), 1080);
    EXPECT_EQ(stream.value(QStringLiteral("nb_read_frames")).toString(), QStringLiteral("31"))
        << "one second at 30 frames a second, both ends included";
}

}  // namespace
