// What the whole-program roads share: a screen video made by ffmpeg and put on the device screen
// over the agent's tools, resident memory once it settles, a calm window before a stretch is
// measured, and the window's title and keys through xdotool.
#pragma once

#include "support/template_preview_seed.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace vd::test {

// Generous: a machine busy with other suites shows the scene slowly.
inline constexpr int kSceneCapMs = 180000;
inline const QByteArray kSceneShown = "the 3D scene is on screen";

// A clip of `seconds` the host's decoder plays on the device screen, encoded as given.
inline bool writeScreenVideo(const QString& path,
                             const QStringList& encoding = {QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")},
                             int seconds = 2) {
    QProcess ffmpeg;
    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                    QStringLiteral("-i"), QStringLiteral("testsrc2=size=1080x1920:rate=30:duration=%1").arg(seconds)} +
            encoding + QStringList{path});
    return ffmpeg.waitForFinished(240000) && ffmpeg.exitCode() == 0 && QFile::exists(path);
}

// Noisy frames as Motion JPEG at its finest: about 50 MB a second, quick to make, and nothing a
// compressor makes smaller.
inline bool writeLargeScreenVideo(const QString& path, int seconds) {
    return writeScreenVideo(
        path,
        {QStringLiteral("-vf"), QStringLiteral("noise=alls=60:allf=t"), QStringLiteral("-c:v"), QStringLiteral("mjpeg"),
         QStringLiteral("-q:v"), QStringLiteral("1"), QStringLiteral("-pix_fmt"), QStringLiteral("yuvj420p")},
        seconds);
}

// Points the Showcase's device screen at the video; the timeline's answer, or why not.
inline std::optional<std::string> showOnScreen(VireldeckProgram& program, const QString& video, int durationMs) {
    QJsonObject timeline = program.callTool(QStringLiteral("get_showcase"), {}, 60000)
                               .value(QStringLiteral("structuredContent"))
                               .toObject()
                               .value(QStringLiteral("timeline"))
                               .toObject();
    if (timeline.isEmpty()) return "no Showcase timeline";
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    settings[QStringLiteral("duration")] = durationMs;
    settings[QStringLiteral("screen")] =
        QJsonObject{{QStringLiteral("mode"), QStringLiteral("video")}, {QStringLiteral("path"), video}};
    timeline[QStringLiteral("settings")] = settings;
    const QJsonObject written =
        program.callTool(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), timeline}}, 60000);
    if (written.value(QStringLiteral("isError")).toBool()) return QJsonDocument(written).toJson().toStdString();
    return std::nullopt;
}

// Waits (up to `capMs`) until the Style tab has kept no new preview of a template for ten seconds. Once the scene shows
// it draws them one after another, each holding the UI thread for up to a second, with pauses of seconds between: a
// stretch measured before they end measures them.
inline bool waitForTemplatePreviews(const VireldeckProgram& program, int capMs = 300000) {
    const QString folder = templatePreviewFolder(program.cacheHome());
    const auto kept = [&] { return int(QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files).size()); };
    int seen = 0;
    QElapsedTimer still;
    still.start();
    return QTest::qWaitFor(
        [&] {
            if (const int now = kept(); now != seen) {
                seen = now;
                still.restart();
            }
            return still.elapsed() >= 10000;
        },
        capMs);
}

// Waits (up to `capMs`) until the window has answered every ping within 100 ms for three seconds.
inline bool waitForCalmWindow(const WindowProbe& probe, int capMs = 180000) {
    using namespace std::chrono_literals;
    const WindowProbe::Mark since = probe.mark();
    return QTest::qWaitFor(
        [&] {
            const WindowProbe::Mark now = probe.mark();
            return now - since >= 3s && probe.worstSinceMs(now - 3s) < 100;
        },
        capMs);
}

// The temporary files of saves into `folder`, written or left by a killed save (a listing of now:
// a QDir keeps the one it read first).
inline QStringList savesBeingWritten(const QString& folder) {
    return QDir(folder, QStringLiteral(".vireldeck-*.tmp"), QDir::NoSort, QDir::Files | QDir::Hidden).entryList();
}

// The program's list of recent projects, rewritten at the end of every save; empty before one.
inline QString recentProjectsFile(const VireldeckProgram& program) {
    QDirIterator found(program.home() + QStringLiteral("/.local/share"), {QStringLiteral("recents.json")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (found.hasNext())
        if (const QString path = found.next(); path.endsWith(QStringLiteral("/vireldeck/recents.json"))) return path;
    return {};
}

// Another agent asking get_project every 50 ms on a thread of its own, from construction until
// stop(), which answers the slowest round trip in ms (a call without an answer counts its cap).
class AgentPinger {
  public:
    explicit AgentPinger(VireldeckProgram& program)
        : _thread([this, &program] {
              while (!_stopping) {
                  double seconds = 0;
                  const bool answered = !program.callTool(QStringLiteral("get_project"), {}, 30000, &seconds).isEmpty();
                  _slowestMs = std::max(_slowestMs.load(), answered ? seconds * 1000 : 30000.0);
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
              }
          }) {}
    ~AgentPinger() { stop(); }
    AgentPinger(const AgentPinger&) = delete;
    AgentPinger& operator=(const AgentPinger&) = delete;

    double stop() {
        _stopping = true;
        if (_thread.joinable()) _thread.join();
        return _slowestMs;
    }

  private:
    std::atomic<bool> _stopping = false;
    std::atomic<double> _slowestMs = 0;
    std::thread _thread;
};

inline QString xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(20000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

inline QString windowTitle(std::uint32_t window) {
    return xdotool({QStringLiteral("getwindowname"), QString::number(window)});
}

// Gives the window the keyboard and presses `keys` ("ctrl+s"), as a person at it would.
inline void pressKeys(std::uint32_t window, const QString& keys) {
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)});
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

}  // namespace vd::test
