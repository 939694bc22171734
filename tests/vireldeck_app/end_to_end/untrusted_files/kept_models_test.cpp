// The models and environment the program keeps in its data folder, spoiled before it starts as a
// crash, a full disk or another program may leave them: each under the name the shipped copy is
// kept by. The program starts and shows the scene from the shipped copy, made again; then each
// row switches the Showcase to a device whose kept copy is spoiled in its own way, and the device
// shows from a sound model while memory stays under a gigabyte over the level before and comes
// back after a plain project, the window answers within 250 ms, and no file the models name is
// ever opened.
#include "support/python_runner.h"
#include "support/test_paths.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"
#include "vireldeck_app/end_to_end/untrusted_files/untrusted_files_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace vd::test {
namespace {

using namespace std::chrono_literals;

constexpr long kKeptPeakOverKb = 1024L * 1024;
constexpr long kKeptBackWithinKb = 150L * 1024;
constexpr double kKeptWorstWaitMs = 250;
// A device switch answers at once; the device shows once its copy is made again.
constexpr int kSwitchCapMs = 30000;
constexpr int kShownCapMs = 60000;

// How a row spoils a copy, as the script below reads its third argument.
struct KeptModelRow {
    const char* name;
    const char* device;
    const char* spoil;
};

const KeptModelRow kKeptModelRows[] = {
    {"ZerosOfItsSize", "phone_punch", "zeros"},
    {"OtherBytesOfItsSize", "phone_plateau", "noise"},
    {"CutShort", "phone_duo", "cut"},
    {"TwoHundredMillionVerticesOverOneView", "tablet_11", "oversized"},
    {"ABufferAtAnAbsolutePath", "tablet_13", "buffer_uri"},
    {"APictureTwelveFoldersUp", "macbook_pro", "image_uri"},
};

// Writes argv[2] from the shipped argv[1], spoiled as argv[3] says; a model keeps its size (its
// JSON is trimmed and padded back to its length) so that only its bytes tell it from the shipped.
constexpr const char* kSpoil = R"(
import json, os, struct, sys
source, target, spoil, secret = sys.argv[1:5]
data = open(source, "rb").read()
if spoil in ("zeros", "noise", "cut"):
    out = {"zeros": bytes(len(data)), "noise": os.urandom(len(data)), "cut": data[: len(data) // 2]}[spoil]
else:
    length = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20 : 20 + length])
    doc["asset"].pop("generator", None)
    for accessor in doc["accessors"]:
        accessor.pop("min", None)
        accessor.pop("max", None)
    if spoil == "sparse":
        doc["accessors"][0]["sparse"] = {"count": 2**31 - 1, "values": {"bufferView": 0},
                                         "indices": {"bufferView": 3, "componentType": 5125}}
    elif spoil == "oversized":
        doc["accessors"][0]["count"] = 2**28
    elif spoil == "buffer_uri":
        doc["buffers"][0]["uri"] = secret
    elif spoil == "image_uri":
        doc["images"] = [{"uri": "../" * 12 + secret.lstrip("/")}]
        doc["textures"] = [{"source": 0}]
        doc["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"] = {"index": 0}
    text = json.dumps(doc, separators=(",", ":")).encode()
    assert len(text) <= length, "the spoiled JSON is longer than the shipped"
    out = data[:20] + text + b" " * (length - len(text)) + data[20 + length :]
    assert len(out) == len(data)
open(target, "wb").write(out)
)";

QString shippedPath(const QString& file) {
    return buildPath(QStringLiteral("assets/appicon_showcase/library/") + file);
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where the program keeps the shipped file: its data folder's showcase folder, named by the id
// and the first 12 digits of the file's SHA-256.
QString keptPath(const VireldeckProgram& program, const QString& id, const QString& leaf, const QString& file) {
    const QByteArray digest = QCryptographicHash::hash(bytesOf(shippedPath(file)), QCryptographicHash::Sha256);
    return program.home() + QStringLiteral("/.local/share/Vireldeck/Vireldeck/showcase/") + leaf + QLatin1Char('/') +
           id + QLatin1Char('-') + QString::fromLatin1(digest.toHex().left(12)) + QLatin1Char('.') +
           file.section(QLatin1Char('.'), -1);
}

void spoilInto(const QString& shipped, const QString& kept, const char* spoil, const QString& secret) {
    QDir().mkpath(kept.section(QLatin1Char('/'), 0, -2));
    runPython(kSpoil, {}, {shipped, kept, QString::fromLatin1(spoil), secret});
    ASSERT_TRUE(QFile::exists(kept)) << kept.toStdString();
}

// Counts every open of the files it watches, by any process, from the moment each is watched.
class OpenWatch {
  public:
    OpenWatch() : _fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~OpenWatch() { ::close(_fd); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool watch(const QString& file) {
        return _fd >= 0 && inotify_add_watch(_fd, file.toLocal8Bit().constData(), IN_OPEN) >= 0;
    }
    int opens() {
        char events[4096];
        for (ssize_t got; (got = ::read(_fd, events, sizeof events)) > 0;)
            _opens += static_cast<int>(got / static_cast<ssize_t>(sizeof(inotify_event)));
        return _opens;
    }

  private:
    int _fd;
    int _opens = 0;
};

QJsonObject callKept(VireldeckProgram& program, const QString& tool, const QJsonObject& arguments = {}) {
    return program.callTool(tool, arguments, kCallCapMs);
}

QJsonObject timelineOf(VireldeckProgram& program) {
    return callKept(program, QStringLiteral("get_showcase"))
        .value(QStringLiteral("structuredContent"))
        .toObject()
        .value(QStringLiteral("timeline"))
        .toObject();
}

QJsonObject withDevice(QJsonObject timeline, const char* device) {
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    settings[QStringLiteral("device")] = QString::fromLatin1(device);
    timeline[QStringLiteral("settings")] = settings;
    return timeline;
}

// The still's preview beside the suite's other pictures, for a person to look at the device.
void keepPreview(const QJsonObject& rendered, const char* row) {
    const QJsonArray content = rendered.value(QStringLiteral("content")).toArray();
    if (content.isEmpty()) return;
    QFile file(outputDir(QStringLiteral("vireldeck_app_untrusted_files")) + QStringLiteral("/kept_") +
               QString::fromLatin1(row) + QStringLiteral(".png"));
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::fromBase64(content.first().toObject().value(QStringLiteral("data")).toString().toLatin1()));
}

// The kept copy holds the shipped bytes again, the log says it was made again, and the scene
// driver reported no failure.
void expectShownFromTheShippedCopy(VireldeckProgram& program, const QString& kept, const QString& shipped,
                                   const QByteArray& remade) {
    const QByteArray sound = bytesOf(shipped);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bytesOf(kept) == sound; }, kShownCapMs))
        << kept.toStdString() << " was not made again";
    EXPECT_TRUE(program.waitForLog(remade, kShownCapMs)) << program.log().right(3000).toStdString();
    EXPECT_FALSE(program.log().contains("scene driver:")) << program.log().right(3000).toStdString();
}

TEST(KeptModels, SpoiledCopiesAreMadeAgainAndTheSceneShowsFromTheShippedOnes) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    VireldeckProgram program{buildPath(VD_VIRELDECK_BINARY)};
    const QString secret = program.home() + QStringLiteral("/outside/secret.bin");
    QDir().mkpath(program.home() + QStringLiteral("/outside"));
    QFile planted(secret);
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly) && planted.write(QByteArray(1 << 16, 's')) == 1 << 16);
    planted.close();
    OpenWatch opened;
    ASSERT_TRUE(opened.watch(secret));

    // The copies the program starts with: the phone with a sparse accessor of 2^31-1
    // substitutions, the environment zeros.
    const QString phone = keptPath(program, QStringLiteral("phone_island"), QStringLiteral("models"),
                                   QStringLiteral("phone_island.glb"));
    const QString environment = keptPath(program, QStringLiteral("env_daylight"), QStringLiteral("ibl"),
                                         QStringLiteral("env_daylight_ibl.ktx"));
    spoilInto(shippedPath(QStringLiteral("phone_island.glb")), phone, "sparse", secret);
    spoilInto(shippedPath(QStringLiteral("env_daylight_ibl.ktx")), environment, "zeros", secret);
    for (const KeptModelRow& row : kKeptModelRows) {
        const QString file = QString::fromLatin1(row.device) + QStringLiteral(".glb");
        spoilInto(shippedPath(file), keptPath(program, QString::fromLatin1(row.device), QStringLiteral("models"), file),
                  row.spoil, secret);
    }

    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    WindowProbe probe;
    ASSERT_TRUE(probe.start(program.process().processId())) << probe.error();
    expectShownFromTheShippedCopy(program, phone, shippedPath(QStringLiteral("phone_island.glb")),
                                  "did not hold the shipped phone_island; made it again");
    expectShownFromTheShippedCopy(program, environment, shippedPath(QStringLiteral("env_daylight_ibl.ktx")),
                                  "did not hold the shipped env_daylight; made it again");
    ASSERT_TRUE(program.waitForLog("the 3D scene is on screen", kShownCapMs)) << program.log().toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return probe.answeredCount() >= 20 && probe.worstSinceMs(probe.mark() - 1s) < 250; }, kShownCapMs))
        << probe.summary();
    const QJsonObject start = timelineOf(program);
    ASSERT_FALSE(start.isEmpty()) << program.log().toStdString();
    // The first still starts the 3D renderer, which stays: the level before each row includes it.
    ASSERT_FALSE(isError(callKept(program, QStringLiteral("render_appicon_showcase"), {{QStringLiteral("format"), QStringLiteral("png")}})));
    const QString plain = program.home() + QStringLiteral("/plain.vireldeck");
    ASSERT_FALSE(isError(callKept(program, QStringLiteral("save_project"), {{QStringLiteral("path"), plain}})));

    for (const KeptModelRow& row : kKeptModelRows) {
        SCOPED_TRACE(row.name);
        const QString file = QString::fromLatin1(row.device) + QStringLiteral(".glb");
        const long before = program.settledResidentKb();
        program.restartPeakResident();
        const WindowProbe::Mark mark = probe.mark();
        double seconds = 0;
        const QJsonObject switched =
            program.callTool(QStringLiteral("set_showcase_timeline"),
                             {{QStringLiteral("timeline"), withDevice(start, row.device)}}, kSwitchCapMs, &seconds);
        EXPECT_FALSE(switched.isEmpty() || isError(switched)) << dump(switched);
        expectShownFromTheShippedCopy(program, keptPath(program, QString::fromLatin1(row.device), QStringLiteral("models"), file),
                                      shippedPath(file),
                                      QByteArray("did not hold the shipped ") + row.device + "; made it again");
        const QJsonObject rendered = callKept(program, QStringLiteral("render_appicon_showcase"),
                                          {{QStringLiteral("format"), QStringLiteral("png")}});
        EXPECT_FALSE(rendered.isEmpty() || isError(rendered)) << dump(rendered);
        keepPreview(rendered, row.name);
        const long peak = program.peakResidentKb();
        const double worst = probe.worstSinceMs(mark);
        EXPECT_FALSE(isError(callKept(program, QStringLiteral("open_project"), {{QStringLiteral("path"), plain}})));
        long after = program.settledResidentKb();
        static_cast<void>(QTest::qWaitFor(
            [&] {
                after = program.residentKb();
                return after - before < kKeptBackWithinKb;
            },
            kShownCapMs));
        std::printf("%s: switched in %.1f s; resident %ld MB before, peak %ld MB, %ld MB after; %s\n", row.name,
                    seconds, before / 1024, peak / 1024, after / 1024, probe.summary(mark).c_str());
        EXPECT_LT(peak - before, kKeptPeakOverKb);
        EXPECT_LT(after - before, kKeptBackWithinKb);
        EXPECT_LT(worst, kKeptWorstWaitMs) << probe.summary(mark);
    }
    EXPECT_EQ(opened.opens(), 0) << "a model's URI made the program open " << secret.toStdString();
    if (HasFailure()) std::printf("%s\n", program.log().right(4000).toStdString().c_str());
}

}  // namespace
}  // namespace vd::test
