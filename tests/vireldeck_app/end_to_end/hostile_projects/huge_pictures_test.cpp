// Huge pictures an agent names for the Showcase scene, sent to the real program, one program per
// picture: an 11000-pixel JPEG of 0.7 MB, an 8000-pixel LZW TIFF of 0.4 MB and a 9 MB SVG of
// 200,000 rectangles, each first as the own icon, the backdrop photo and eight decoy icons (eight
// links to the one file), then as the screen picture. Every call answers within its budget; each
// still shows the picture where the scene draws it (the SVG, past what an SVG may draw, is refused
// and the scene shows its own backdrop and screen); the window answers within 250 ms; memory peaks
// under a gigabyte over the level before and comes back within 150 MB once no picture is named.
#include "support/test_paths.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

namespace vd::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPictureCalmCapMs = 90000;
constexpr int kPictureSceneCapMs = 180000;
// What each call states: a timeline is written at once, a still within a minute and a half on a
// busy two-core machine (its pictures decoded first).
constexpr int kPictureSetBudgetMs = 5000;
constexpr int kPictureStillBudgetMs = 90000;
constexpr double kPictureWorstWaitMs = 250;
constexpr double kPictureWaitGoalMs = 100;
constexpr long kPicturePeakOverKb = 1024L * 1024;
constexpr long kPictureBackWithinKb = 150L * 1024;
constexpr int kDecoyLinks = 8;
// The pictures' colour, which nothing else in the scene has.
constexpr const char* kMagenta = "0xD020C0";

// Makes a picture of side × side pixels at path.
using PictureMaker = std::function<void(const QString& path, int side)>;

void ffmpegPicture(const QString& path, int side, const QStringList& encoding) {
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-v", "error", "-y", "-f", "lavfi", "-i",
                             QStringLiteral("color=c=%1:s=%2x%2:d=1").arg(QLatin1String(kMagenta)).arg(side),
                             "-frames:v", "1"} +
                     encoding + QStringList{path});
    ASSERT_TRUE(ffmpeg.waitForFinished(120000) && ffmpeg.exitCode() == 0)
        << ffmpeg.readAllStandardError().toStdString();
}

void jpegOf(const QString& path, int side) {
    ffmpegPicture(path, side, {"-q:v", "3"});
}

void lzwTiffOf(const QString& path, int side) {
    ffmpegPicture(path, side, {"-pix_fmt", "rgb24", "-compression_algo", "lzw"});
}

// A grid of magenta rectangles, `side` of them in all.
void rectanglesSvgOf(const QString& path, int count) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="2000" height="2000">)");
    for (int i = 0; i < count; ++i)
        file.write(QStringLiteral(R"(<rect x="%1" y="%2" width="4" height="4" fill="#D020C0"/>)")
                       .arg(i % 500 * 4)
                       .arg(i / 500 % 500 * 4)
                       .toUtf8());
    file.write("</svg>");
}

struct HugePicture {
    const char* name;
    const char* suffix;
    PictureMaker make;
    int side;
    // A small one of the same kind, which leaves warm what any picture of it does.
    int warmSide;
    // Refused for what it would cost: the log's line, and the scene draws without it.
    const char* refusal = nullptr;
};

std::ostream& operator<<(std::ostream& out, const HugePicture& p) {
    return out << p.name;
}

const HugePicture kPictures[] = {
    {"Jpeg11000", "jpg", jpegOf, 11000, 64},
    {"LzwTiff8000", "tif", lzwTiffOf, 8000, 64},
    {"SvgOf200000Rectangles", "svg", rectanglesSvgOf, 200000, 16, "the SVG draws more than 100000 elements"},
};

// How many of the still's pixels are the pictures' magenta, as lit and toned by the scene.
int magentaPixels(const QImage& still) {
    int count = 0;
    const QImage rgb = still.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qRed(row[x]) > 110 && qBlue(row[x]) > 90 && qGreen(row[x]) * 2 < qRed(row[x])) ++count;
    }
    return count;
}

QString answerTextOf(const QJsonObject& answer) {
    QString text;
    for (const QJsonValue& part : answer.value(QStringLiteral("content")).toArray())
        text += part.toObject().value(QStringLiteral("text")).toString();
    return text;
}

class HugePictures : public ::testing::TestWithParam<HugePicture> {
  protected:
    void SetUp() override {
        if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
        ASSERT_TRUE(QFile::exists(buildPath(VD_VIRELDECK_BINARY)));
        program.start();
        ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
        ASSERT_TRUE(program.waitForLog("the 3D scene is on screen", kPictureSceneCapMs)) << program.log().toStdString();
        ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return probe.answeredCount() >= 20 && probe.worstSinceMs(probe.mark() - 1s) < 250; },
            kPictureCalmCapMs))
            << probe.summary();
        base = program.callTool(QStringLiteral("get_showcase"), {}, kPictureSetBudgetMs)
                   .value(QStringLiteral("structuredContent"))
                   .toObject()
                   .value(QStringLiteral("timeline"))
                   .toObject();
        ASSERT_FALSE(base.isEmpty()) << "the program seeds a Showcase";
    }

    // The picture at `name` with eight links to it; its path.
    QString picture(const char* name, int side) {
        const QString path = program.home() + QLatin1Char('/') + name + '.' + GetParam().suffix;
        GetParam().make(path, side);
        for (int i = 0; i < kDecoyLinks; ++i)
            EXPECT_TRUE(QFile::link(path, QStringLiteral("%1.link%2.%3").arg(path).arg(i).arg(GetParam().suffix)));
        return path;
    }

    // The base timeline naming the picture as the own icon, the backdrop photo and the decoys, or
    // (onScreen) as the screen picture alone.
    QJsonObject naming(const QString& path, bool onScreen) const {
        QJsonObject timeline = base;
        QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
        if (onScreen) {
            settings[QStringLiteral("screen")] =
                QJsonObject{{QStringLiteral("mode"), QStringLiteral("picture")}, {QStringLiteral("path"), path}};
        } else {
            QJsonArray decoys;
            for (int i = 0; i < kDecoyLinks; ++i)
                decoys.append(QStringLiteral("%1.link%2.%3").arg(path).arg(i).arg(GetParam().suffix));
            settings[QStringLiteral("iconImage")] = path;
            settings[QStringLiteral("backdropImage")] = path;
            settings[QStringLiteral("decoyIcons")] = decoys;
        }
        timeline[QStringLiteral("settings")] = settings;
        return timeline;
    }

    // Sends the timeline; false, with the failure recorded, when it was not taken within its budget.
    bool set(const QJsonObject& timeline, const char* what) {
        double took = 0;
        const QJsonObject answer = program.callTool(QStringLiteral("set_showcase_timeline"),
                                                    {{QStringLiteral("timeline"), timeline}}, kPictureSetBudgetMs, &took);
        slowestSet = std::max(slowestSet, took);
        EXPECT_FALSE(answer.isEmpty()) << what << ": no answer within " << kPictureSetBudgetMs << " ms";
        EXPECT_FALSE(answer.value(QStringLiteral("isError")).toBool()) << what << ": "
                                                                        << answerTextOf(answer).toStdString();
        return !answer.isEmpty() && !answer.value(QStringLiteral("isError")).toBool();
    }

    // The still at 0 ms, saved beside the home for a look; null when none came within its budget.
    QImage still(const char* what) {
        double took = 0;
        const QJsonObject answer =
            program.callTool(QStringLiteral("render_appicon_showcase"), {{QStringLiteral("format"), QStringLiteral("png")}},
                             kPictureStillBudgetMs, &took);
        slowestStill = std::max(slowestStill, took);
        EXPECT_FALSE(answer.isEmpty()) << what << ": no still within " << kPictureStillBudgetMs << " ms";
        EXPECT_FALSE(answer.value(QStringLiteral("isError")).toBool()) << what << ": "
                                                                        << answerTextOf(answer).toStdString();
        QImage frame;
        for (const QJsonValue& part : answer.value(QStringLiteral("content")).toArray())
            if (part.toObject().value(QStringLiteral("type")) == QStringLiteral("image"))
                frame.loadFromData(
                    QByteArray::fromBase64(part.toObject().value(QStringLiteral("data")).toString().toLatin1()));
        if (const QByteArray keep = qgetenv("VD_KEEP_STILLS"); !keep.isEmpty() && !frame.isNull())
            frame.save(QDir(QString::fromLocal8Bit(keep)).filePath(QStringLiteral("%1_%2.png").arg(GetParam().name, what)));
        return frame;
    }

    VireldeckProgram program{buildPath(VD_VIRELDECK_BINARY)};
    WindowProbe probe;
    QJsonObject base;
    double slowestSet = 0;
    double slowestStill = 0;
};

TEST_P(HugePictures, DecodeOffTheWindowAtTheSizeDrawnAndGiveTheirMemoryBack) {
    const HugePicture& hugePicture = GetParam();
    const QString warm = picture("warm", hugePicture.warmSide);
    const QString huge = picture("huge", hugePicture.side);
    // What any picture of the kind leaves warm (its reader, the screen's picture texture, the
    // backdrop photo's material) is in the level before.
    ASSERT_TRUE(set(naming(warm, false), "warm"));
    ASSERT_FALSE(still("warm").isNull());
    ASSERT_TRUE(set(naming(warm, true), "warm screen"));
    ASSERT_FALSE(still("warm_screen").isNull());
    ASSERT_TRUE(set(base, "plain"));
    ASSERT_FALSE(still("plain_before").isNull());

    const long before = program.settledResidentKb();
    program.restartPeakResident();
    const WindowProbe::Mark mark = probe.mark();
    // The window's worst wait in each phase.
    std::string phases;
    WindowProbe::Mark phase = probe.mark();
    const auto endPhase = [&](const char* what) {
        char line[96];
        std::snprintf(line, sizeof line, " %s %.0f ms;", what, probe.worstSinceMs(phase));
        phases += line;
        phase = probe.mark();
    };
    ASSERT_TRUE(set(naming(huge, false), "icon, backdrop and decoys"));
    endPhase("around");
    const QImage around = still("around");
    endPhase("its still");
    ASSERT_TRUE(set(naming(huge, true), "screen"));
    endPhase("screen");
    const QImage onScreen = still("screen");
    endPhase("its still");
    const long peak = program.peakResidentKb();
    ASSERT_TRUE(set(base, "plain"));
    const QImage plain = still("plain_after");
    endPhase("plain");
    const double worst = probe.worstSinceMs(mark);
    long after = program.settledResidentKb();
    static_cast<void>(QTest::qWaitFor(
        [&] {
            after = program.residentKb();
            return after - before < kPictureBackWithinKb;
        },
        kPictureCalmCapMs));

    // The backdrop photo fills the frame around the device; the screen picture, its screen.
    const int aroundMagenta = magentaPixels(around);
    const int screenMagenta = magentaPixels(onScreen);
    const int plainMagenta = magentaPixels(plain);
    const int frame = std::max(1, int(plain.width() * plain.height()));
    if (hugePicture.refusal) {
        EXPECT_TRUE(program.waitForLog(hugePicture.refusal, 10000)) << program.log().right(4000).toStdString();
        EXPECT_LT(aroundMagenta, frame / 100);
        EXPECT_LT(screenMagenta, frame / 100);
    } else {
        EXPECT_GT(aroundMagenta, frame / 4);
        EXPECT_GT(screenMagenta, frame / 50);
    }
    EXPECT_LT(plainMagenta, frame / 100);
    std::printf(
        "%s: slowest set %.2f s, slowest still %.1f s; magenta %.1f%% around, %.1f%% screen, %.1f%% plain; the "
        "window's worst wait %.0f ms (goal %.0f ms) by phase:%s resident %ld MB before, peak %ld MB, %ld MB after; "
        "%s\n",
        hugePicture.name, slowestSet, slowestStill, 100.0 * aroundMagenta / frame, 100.0 * screenMagenta / frame,
        100.0 * plainMagenta / frame, worst, kPictureWaitGoalMs, phases.c_str(), before / 1024, peak / 1024,
        after / 1024, probe.summary(mark).c_str());
    EXPECT_LT(peak - before, kPicturePeakOverKb);
    EXPECT_LT(after - before, kPictureBackWithinKb);
    EXPECT_LT(worst, kPictureWorstWaitMs) << phases << " " << probe.summary(mark);
}

INSTANTIATE_TEST_SUITE_P(Pictures, HugePictures, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<HugePicture>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vd::test
