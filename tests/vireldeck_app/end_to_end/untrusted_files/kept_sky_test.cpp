// A baked sky and device models the program keeps in its data folder, spoiled before it starts:
// the sky of an online environment under the digest it is named by holds other bytes, and zeros
// stand under the bare name earlier versions kept it by; the copies of the start's phone and of
// the phone the agent switches to are sparse files of gigabytes. The program starts, makes the
// phones again from the shipped copies without reading the gigabytes, removes both skies, and with
// the online library out of reach shows the environment's own light cube as the sky, said in its
// log; the still shows the device, the window answers within 250 ms and memory stays under a
// gigabyte over the level before.
#include "support/test_paths.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"
#include "vireldeck_app/end_to_end/untrusted_files/untrusted_files_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace vd::test {
namespace {

using namespace std::chrono_literals;

constexpr long kSkyPeakOverKb = 1024L * 1024;
constexpr double kSkyWorstWaitMs = 250;
constexpr int kSkyShownCapMs = 60000;
// The online environment the row names; its light cube is the shipped sunset's.
constexpr const char* kOnlineId = "kept_dusk";
// Far more than any model, and nothing on disk: the file is sparse.
constexpr std::int64_t kOversizedBytes = std::int64_t{3} << 30;

constexpr char kSkyRowSettings[] =
    "[General]\ntessaryn_mcp_autostart=true\ntessaryn_window_maximized=false\ntessaryn_window_width=1000\n"
    "tessaryn_window_height=700\n"
    // The online library at a port that takes no connection: a sky is never baked again here.
    "tessaryn_polyhaven_api_url=http://127.0.0.1:1\n";

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString digest12(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(12));
}

QString shippedAsset(const QString& file) {
    return buildPath(QStringLiteral("assets/appicon_showcase/library/") + file);
}

class KeptSky : public ::testing::Test {
  protected:
    QString showcaseFolder() const { return program.home() + QStringLiteral("/.local/share/Vireldeck/Vireldeck/showcase/"); }
    // Where the asset store keeps a shipped device model: named by the id and its digest.
    QString keptModel(const char* device) const {
        const QByteArray shipped = fileBytes(shippedAsset(QString::fromLatin1(device) + QStringLiteral(".glb")));
        return showcaseFolder() + QStringLiteral("models/") + QString::fromLatin1(device) + QLatin1Char('-') +
               digest12(shipped) + QStringLiteral(".glb");
    }
    // The shipped model with gigabytes of nothing after it.
    void plantOversized(const char* device) {
        const QString kept = keptModel(device);
        ASSERT_TRUE(writeBytes(kept, fileBytes(shippedAsset(QString::fromLatin1(device) + QStringLiteral(".glb")))));
        std::filesystem::resize_file(kept.toStdString(), kOversizedBytes);
    }
    // A baked online environment the store finds on disk, and its two spoiled skies.
    void plantOnlineEnvironment() {
        const QByteArray cube = fileBytes(shippedAsset(QStringLiteral("env_sunset_ibl.ktx")));
        ASSERT_FALSE(cube.isEmpty());
        const QString online = showcaseFolder() + QStringLiteral("ibl_ph/") + QString::fromLatin1(kOnlineId);
        ASSERT_TRUE(writeBytes(online + QStringLiteral(".ktx"), cube));
        ASSERT_TRUE(writeBytes(online + QStringLiteral(".json"),
                               QByteArray(R"({"assetId":")") + kOnlineId + R"(","name":"Kept Dusk","bake":2})"));
        QByteArray other = cube;
        for (qsizetype at = 4096; at < other.size(); at += 4096) other[at] = char(~other[at]);
        const QString base = showcaseFolder() + QStringLiteral("sky/") + QString::fromLatin1(kOnlineId) + ".n.v1";
        namedSky = base + QLatin1Char('-') + digest12(cube) + QStringLiteral(".ktx");
        bareSky = base + QStringLiteral(".ktx");
        ASSERT_TRUE(writeBytes(namedSky, other));
        ASSERT_TRUE(writeBytes(bareSky, QByteArray(cube.size(), '\0')));
    }
    void start() {
        const QString config = program.home() + QStringLiteral("/config");
        program.setEnvironment(QStringLiteral("XDG_CONFIG_HOME"), config);
        ASSERT_TRUE(writeBytes(config + QStringLiteral("/Vireldeck/Vireldeck.ini"), kSkyRowSettings));
        program.start();
        ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
        ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
    }
    QJsonObject call(const QString& tool, const QJsonObject& arguments = {}) {
        return program.callTool(tool, arguments, kCallCapMs);
    }
    // The still's picture, kept beside the suite's other pictures for a person to look at.
    QImage render(const char* name) {
        const QJsonObject rendered = call(QStringLiteral("render_appicon_showcase"), {{QStringLiteral("format"), QStringLiteral("png")}});
        EXPECT_FALSE(rendered.isEmpty() || isError(rendered)) << dump(rendered);
        const QJsonArray content = rendered.value(QStringLiteral("content")).toArray();
        if (content.isEmpty()) return {};
        const QByteArray png = QByteArray::fromBase64(content.first().toObject().value(QStringLiteral("data")).toString().toLatin1());
        writeBytes(outputDir(QStringLiteral("vireldeck_app_untrusted_files")) + QStringLiteral("/kept_sky_") +
                       QString::fromLatin1(name) + QStringLiteral(".png"),
                   png);
        return QImage::fromData(png);
    }
    void expectLog(const QByteArray& line) {
        EXPECT_TRUE(program.waitForLog(line, kSkyShownCapMs)) << line.toStdString() << "\n"
                                                              << program.log().right(3000).toStdString();
    }

    VireldeckProgram program{buildPath(VD_VIRELDECK_BINARY)};
    WindowProbe probe;
    QString namedSky;
    QString bareSky;
};

// How far the still's colour changes down its left edge, from the top to the floor's height: little
// over the studio's backdrop, much over the sunset's sky.
int changeDownTheLeftEdge(const QImage& still) {
    const QColor top = still.pixelColor(20, 5);
    const QColor low = still.pixelColor(20, still.height() * 7 / 10);
    return std::max({std::abs(top.red() - low.red()), std::abs(top.green() - low.green()),
                     std::abs(top.blue() - low.blue())});
}

TEST_F(KeptSky, ADamagedSkyAndOversizedModelsGoAndTheSceneShowsSoundOnes) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    plantOversized("phone_island");
    plantOversized("phone_punch");
    plantOnlineEnvironment();
    start();
    expectLog("did not hold the shipped phone_island; made it again");
    ASSERT_TRUE(program.waitForLog("the 3D scene is on screen", kSkyShownCapMs)) << program.log().toStdString();
    EXPECT_EQ(QFileInfo(keptModel("phone_island")).size(), fileBytes(shippedAsset(QStringLiteral("phone_island.glb"))).size());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return probe.answeredCount() >= 20 && probe.worstSinceMs(probe.mark() - 1s) < 250; }, kSkyShownCapMs))
        << probe.summary();
    QJsonObject timeline = call(QStringLiteral("get_showcase"))
                               .value(QStringLiteral("structuredContent"))
                               .toObject()
                               .value(QStringLiteral("timeline"))
                               .toObject();
    ASSERT_FALSE(timeline.isEmpty()) << program.log().toStdString();
    // The first still starts the 3D renderer, which stays: the level before includes it.
    const QImage studio = render("start");
    const long before = program.settledResidentKb();
    program.restartPeakResident();
    const WindowProbe::Mark mark = probe.mark();

    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    settings[QStringLiteral("device")] = QStringLiteral("phone_punch");
    settings[QStringLiteral("environment")] = QStringLiteral("ph:") + QString::fromLatin1(kOnlineId);
    settings[QStringLiteral("backdropMode")] = QStringLiteral("environment");
    timeline[QStringLiteral("settings")] = settings;
    const QJsonObject switched = call(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), timeline}});
    EXPECT_FALSE(switched.isEmpty() || isError(switched)) << dump(switched);
    expectLog("did not hold the shipped phone_punch; made it again");
    expectLog("sky " + QFileInfo(namedSky).fileName().toUtf8() + ": it does not hold the digest it is named by");
    expectLog("sky " + QFileInfo(bareSky).fileName().toUtf8() + ": the kept sky is not a usable KTX file");
    expectLog(QByteArray("[showcase] sky ") + kOnlineId + ": ");
    const QImage still = render("online_environment");
    const long peak = program.peakResidentKb();
    const double worst = probe.worstSinceMs(mark);
    std::printf("KeptSky: resident %ld MB before, peak %ld MB; colour down the edge %d in the studio, %d under the "
                "sky; %s\n",
                before / 1024, peak / 1024, changeDownTheLeftEdge(studio), changeDownTheLeftEdge(still),
                probe.summary(mark).c_str());

    EXPECT_FALSE(QFile::exists(namedSky));
    EXPECT_FALSE(QFile::exists(bareSky));
    EXPECT_EQ(QFileInfo(keptModel("phone_punch")).size(), fileBytes(shippedAsset(QStringLiteral("phone_punch.glb"))).size());
    EXPECT_FALSE(program.log().contains("scene driver:")) << program.log().right(3000).toStdString();
    ASSERT_FALSE(studio.isNull() || still.isNull());
    EXPECT_LT(changeDownTheLeftEdge(studio), 24);
    EXPECT_GT(changeDownTheLeftEdge(still), 48) << "no sky behind the device";
    EXPECT_LT(peak - before, kSkyPeakOverKb);
    EXPECT_LT(worst, kSkyWorstWaitMs) << probe.summary(mark);
    if (HasFailure()) std::printf("%s\n", program.log().right(4000).toStdString().c_str());
}

}  // namespace
}  // namespace vd::test
