// The screen video against the playhead in the real program's window while it plays. A 1080 × 1920
// 30 fps clip shows its frame number as a QR code; the phone, filmed straight on, plays it on its
// screen from Space on. The 3D view is read off the X display every 20 ms and each picture's code
// tells which frame the screen showed, against the playhead's time then (the time since Space).
// Prints, from one run:
// - the screen's lag behind the playhead (median, 90th percentile, worst) against two frame
//   periods; what the software renderer takes for a frame is part of it, so the live view's
//   picture interval is printed beside it;
// - the window's worst _NET_WM_PING wait while it plays, against 100 ms.
// Needs an X display (run under Xvfb), ffmpeg and xdotool.
#include "support/goal_lines.h"
#include "support/load_average.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vd {
namespace {

using test::VireldeckProgram;
using test::WindowProbe;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kFps = 30;
constexpr int kClipMs = 5000;
constexpr int kSceneCapMs = 180000;
constexpr int kStepCapMs = 60000;
// The inspector's column at the window's right, with its margins.
constexpr int kInspectorWidth = 360;
const QByteArray kSceneShown = "the 3D scene is on screen";

// The clip: frame n shows "F<n>" as a QR code 720 pixels wide on white, lossy H.264 as a screen
// recording would be.
bool writeNumberedClip(const QString& path) {
    QProcess encoder;
    const QString format = QStringLiteral(
                               "-v error -y -f rawvideo -pix_fmt gray -s %1x%2 -r %3 -i - -c:v libx264 "
                               "-preset veryfast -g 30 -pix_fmt yuv420p")
                               .arg(kWidth)
                               .arg(kHeight)
                               .arg(kFps);
    encoder.start(QStringLiteral("ffmpeg"), format.split(QLatin1Char(' ')) << path);
    if (!encoder.waitForStarted()) return false;
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    writer.setMargin(0);
    constexpr int kSide = 720;
    for (int n = 0; n < kClipMs * kFps / 1000; ++n) {
        const ZXing::BitMatrix code = writer.encode("F" + std::to_string(n), kSide, kSide);
        QByteArray frame(kWidth * kHeight, static_cast<char>(255));
        const int left = (kWidth - code.width()) / 2;
        const int top = (kHeight - code.height()) / 2;
        for (int y = 0; y < code.height(); ++y)
            for (int x = 0; x < code.width(); ++x)
                if (code.get(x, y)) frame[(top + y) * kWidth + left + x] = 0;
        encoder.write(frame);
        if (!encoder.waitForBytesWritten(60000)) return false;
    }
    encoder.closeWriteChannel();
    return encoder.waitForFinished(300000) && encoder.exitCode() == 0;
}

// A still phone straight on, the clip on its screen, no blur.
QJsonObject playbackTimeline(const QString& clip) {
    const QJsonObject orbit{{"anchor", "deviceCenter"}, {"yaw", 0.0},  {"pitch", 0.0}, {"roll", 0.0},
                            {"distance", 0.35},         {"panX", 0.0}, {"panY", 0.0},  {"focal", 50.0}};
    const QJsonObject settings{{"duration", kClipMs},
                               {"fps", kFps},
                               {"aspect", "9:16"},
                               {"device", "phone_island"},
                               {"camera", "orbit"},
                               {"blurMode", "off"},
                               {"screen", QJsonObject{{"mode", "video"}, {"path", clip}}}};
    return {{"v", 1},
            {"settings", settings},
            {"tracks", QJsonObject{{"orbit", QJsonArray{QJsonObject{{"t", 0}, {"e", "linear"}, {"v", orbit}}}}}}};
}

// Pixels of a part of the X display, read as the server has them.
class DisplayReader {
  public:
    DisplayReader() : _connection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(_connection) == 0)
            _root = xcb_setup_roots_iterator(xcb_get_setup(_connection)).data->root;
    }
    ~DisplayReader() { xcb_disconnect(_connection); }
    DisplayReader(const DisplayReader&) = delete;
    DisplayReader& operator=(const DisplayReader&) = delete;

    // The window's place on the screen.
    std::optional<QRect> placeOf(uint32_t window) {
        auto* geometry = xcb_get_geometry_reply(_connection, xcb_get_geometry(_connection, window), nullptr);
        if (!geometry) return std::nullopt;
        auto* moved = xcb_translate_coordinates_reply(
            _connection, xcb_translate_coordinates(_connection, window, _root, 0, 0), nullptr);
        std::optional<QRect> place;
        if (moved) place = QRect(moved->dst_x, moved->dst_y, geometry->width, geometry->height);
        free(moved);
        free(geometry);
        return place;
    }

    // The rectangle as BGRX rows; empty when it cannot be read.
    std::vector<uint8_t> read(const QRect& box) {
        auto* image = xcb_get_image_reply(
            _connection,
            xcb_get_image(_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, _root, static_cast<int16_t>(box.x()),
                          static_cast<int16_t>(box.y()), static_cast<uint16_t>(box.width()),
                          static_cast<uint16_t>(box.height()), ~0u),
            nullptr);
        if (!image) return {};
        const uint8_t* data = xcb_get_image_data(image);
        std::vector<uint8_t> pixels(data, data + xcb_get_image_data_length(image));
        free(image);
        return pixels;
    }

  private:
    xcb_connection_t* _connection;
    xcb_window_t _root = 0;
};

struct Code {
    int number = -1;
    QRect box{};
};

// The largest "F<n>" code in a BGRX picture.
std::optional<Code> largestCode(const std::vector<uint8_t>& bgrx, const QRect& box) {
    if (bgrx.size() < static_cast<size_t>(box.width()) * box.height() * 4) return std::nullopt;
    const ZXing::ImageView image(bgrx.data(), box.width(), box.height(), ZXing::ImageFormat::BGRX);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    std::optional<Code> largest;
    for (const ZXing::Result& found : ZXing::ReadBarcodes(image, hints)) {
        const std::string text = found.text();
        if (!found.isValid() || text.size() < 2 || text[0] != 'F') continue;
        int left = box.width(), top = box.height(), right = 0, bottom = 0;
        for (const ZXing::PointI& corner : found.position()) {
            left = std::min(left, corner.x);
            top = std::min(top, corner.y);
            right = std::max(right, corner.x);
            bottom = std::max(bottom, corner.y);
        }
        const QRect at(left, top, right - left, bottom - top);
        if (!largest || at.width() > largest->box.width()) largest = Code{std::stoi(text.substr(1)), at};
    }
    return largest;
}

struct Sample {
    double atMs = 0;  // since Space
    std::vector<uint8_t> pixels;
};

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

// Once the phone shows the clip's first frame: the part of the screen that shows its code, with a
// margin. The inspector's column, whose screen card shows the clip's poster, is left out.
std::optional<QRect> codeOnTheScreen(DisplayReader& display, uint32_t window) {
    const std::optional<QRect> place = display.placeOf(window);
    if (!place) return std::nullopt;
    const QRect work = place->adjusted(0, 0, -kInspectorWidth, 0);
    std::optional<Code> first;
    if (!QTest::qWaitFor(
            [&] {
                first = largestCode(display.read(work), work);
                return first && first->number == 0;
            },
            kSceneCapMs))
        return std::nullopt;
    const QRect box = first->box.translated(work.topLeft());
    return box.adjusted(-box.width() / 4, -box.height() / 4, box.width() / 4, box.height() / 4);
}

// Space, then the code's part of the screen every 20 ms for the clip's length.
std::vector<Sample> playAndRead(DisplayReader& display, uint32_t window, const QRect& view) {
    QProcess::execute(QStringLiteral("xdotool"), {"windowfocus", "--sync", QString::number(window), "key", "space"});
    const Clock::time_point pressed = Clock::now();
    std::vector<Sample> samples;
    while (Clock::now() - pressed < std::chrono::milliseconds(kClipMs)) {
        const Clock::time_point before = Clock::now();
        std::vector<uint8_t> pixels = display.read(view);
        const auto middle = (before - pressed) + (Clock::now() - before) / 2;
        samples.push_back(Sample{std::chrono::duration<double, std::milli>(middle).count(), std::move(pixels)});
        std::this_thread::sleep_until(before + std::chrono::milliseconds(20));
    }
    return samples;
}

// The screen's lag behind the playhead in each picture read, and the times its frame changed.
bool reportLags(const std::vector<Sample>& samples, const QSize& view) {
    std::vector<double> lags;
    std::vector<double> changes;
    int unread = 0;
    int shown = -1;
    for (const Sample& sample : samples) {
        const std::optional<Code> code = largestCode(sample.pixels, QRect(QPoint(), view));
        if (!code) {
            ++unread;
            continue;
        }
        if (code->number != shown) changes.push_back(sample.atMs);
        shown = code->number;
        lags.push_back(sample.atMs - code->number * 1000.0 / kFps);
    }
    if (changes.size() < 2) return false;
    std::vector<double> intervals;
    for (size_t i = 1; i < changes.size(); ++i) intervals.push_back(changes[i] - changes[i - 1]);
    const double period = 1000.0 / kFps;
    goal(
        "screen video behind the playhead while playing, worst of %zu pictures vs two frame periods: %.0f ms vs "
        "%.0f ms, ratio %.2f (median %.0f ms, 90th percentile %.0f ms; %d pictures unread)",
        lags.size(), percentile(lags, 1), 2 * period, percentile(lags, 1) / (2 * period), percentile(lags, 0.5),
        percentile(lags, 0.9), unread);
    goal(
        "the live view's new frames of the screen, median interval vs a frame period: %.0f ms vs %.0f ms, ratio %.2f "
        "(%zu in %.1f s; the software renderer's frame time sets it and is part of the lag)",
        percentile(intervals, 0.5), period, percentile(intervals, 0.5) / period, changes.size(), kClipMs / 1000.0);
    return true;
}

void BM_ScreenVideoAgainstThePlayhead(benchmark::State& run) {
    QTemporaryDir folder;
    const QString clip = folder.filePath(QStringLiteral("numbered.mp4"));
    if (!writeNumberedClip(clip)) {
        run.SkipWithError("ffmpeg could not write the clip");
        return;
    }
    for (auto _ : run) {
        VireldeckProgram program(QStringLiteral(VD_VIRELDECK_BINARY));
        program.setWindowSize({1440, 900});
        program.start();
        WindowProbe probe;
        if (!program.waitForEndpoint(test::kProgramStartCapMs) || !program.waitForLog(kSceneShown, kSceneCapMs) ||
            !probe.start(program.process().processId())) {
            run.SkipWithError("the program did not come up");
            return;
        }
        program.callTool(QStringLiteral("set_showcase_timeline"), {{"timeline", playbackTimeline(clip)}}, kStepCapMs);
        DisplayReader display;
        const std::optional<QRect> view = codeOnTheScreen(display, probe.window());
        if (!view) {
            run.SkipWithError("the 3D view never showed the clip's first frame");
            return;
        }
        // A calm second first, as far as the machine allows; the run goes on without one.
        static_cast<void>(
            QTest::qWaitFor([&] { return probe.worstSinceMs(probe.mark() - std::chrono::seconds(1)) < 100; }, 30000));
        const WindowProbe::Mark playing = probe.mark();
        const std::vector<Sample> samples = playAndRead(display, probe.window(), *view);
        const double worstPing = probe.worstSinceMs(playing);
        const std::string pings = probe.summary(playing);
        probe.stop();
        if (!reportLags(samples, view->size())) {
            run.SkipWithError("the screen's frame never changed while the clip played");
            return;
        }
        goal("window's worst _NET_WM_PING wait while playing vs the goal: %.0f ms vs 100 ms, ratio %.2f (%s)",
             worstPing, worstPing / 100, pings.c_str());
    }
    goal("machine: %u hardware threads, load average at the end %s", std::thread::hardware_concurrency(),
         loadAverage().c_str());
}

BENCHMARK(BM_ScreenVideoAgainstThePlayhead)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace vd

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (const std::optional<QString> why = vd::test::VireldeckProgram::cannotStart()) {
        std::fprintf(stderr, "screen_video_playback_bench: %s\n", qPrintable(*why));
        return 1;
    }
    for (const char* tool : {"ffmpeg", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::fprintf(stderr, "screen_video_playback_bench: %s is not installed\n", tool);
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    vd::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
