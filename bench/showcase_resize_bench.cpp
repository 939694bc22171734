// The window's longest freeze while a person resizes it with the 3D scene on screen, measured in one
// run: every resize gives the live view a swap chain of the new size while the frame of the size
// before may still be on its way (goal: no answer to _NET_WM_PING slower than 100 ms). Needs an X
// display without a window manager (Xvfb) and xdotool.
#include "support/load_average.h"
#include "support/vireldeck_program.h"
#include "support/window_probe.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <string>

namespace vd {
namespace {

using test::VireldeckProgram;
using test::WindowProbe;

constexpr int kStartCapMs = 90000;
constexpr int kSceneCapMs = 180000;
constexpr int kResizes = 24;
// A resize every 150 ms, as a dragged window edge sends them, slower than a live frame on a
// software GL so that each one meets a frame of the size before.
constexpr int kResizePaceMs = 150;
constexpr double kGoalMs = 100;
const QByteArray kSceneShown = "the 3D scene is on screen";

bool resize(std::uint32_t window, int width, int height) {
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QString::number(window),
                                                         QString::number(width), QString::number(height)}) == 0;
}

// Waits until the window has answered every ping within 100 ms for three seconds.
bool waitForCalm(const WindowProbe& probe) {
    using namespace std::chrono_literals;
    const WindowProbe::Mark since = probe.mark();
    return QTest::qWaitFor(
        [&] {
            const WindowProbe::Mark now = probe.mark();
            return now - since >= 3s && probe.worstSinceMs(now - 3s) < kGoalMs;
        },
        kSceneCapMs);
}

int run() {
    VireldeckProgram program(QStringLiteral(VD_VIRELDECK_BINARY));
    program.start();
    if (!program.waitForEndpoint(kStartCapMs) || !program.waitForLog(kSceneShown, kSceneCapMs)) {
        std::fprintf(stderr, "showcase_resize_bench: the scene never came up\n");
        return 1;
    }
    WindowProbe probe;
    if (!probe.start(program.process().processId()) || !waitForCalm(probe)) {
        std::fprintf(stderr, "showcase_resize_bench: no calm window: %s\n", probe.error().c_str());
        return 1;
    }
    const WindowProbe::Mark before = probe.mark();
    for (int i = 0; i < kResizes; ++i) {
        if (!resize(probe.window(), 1000 + 24 * (i % 6), 700 + 16 * (i % 4))) {
            std::fprintf(stderr, "showcase_resize_bench: xdotool could not resize the window\n");
            return 1;
        }
        QTest::qWait(kResizePaceMs);
    }
    // The frames of the last size land before the stretch ends.
    QTest::qWait(1000);
    const double worst = probe.worstSinceMs(before);
    std::printf(
        "window's worst answer over %d resizes with the 3D scene on screen (load %s): %.0f ms, goal %.0f ms, "
        "ratio %.2f\n%s\n",
        kResizes, loadAverage().c_str(), worst, kGoalMs, worst / kGoalMs, probe.summary(before).c_str());
    probe.stop();
    program.quit(60000);
    return 0;
}

}  // namespace
}  // namespace vd

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (const std::optional<QString> why = vd::test::VireldeckProgram::cannotStart()) {
        std::fprintf(stderr, "showcase_resize_bench: %s\n", qPrintable(*why));
        return 1;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        std::fprintf(stderr, "showcase_resize_bench: xdotool is not installed\n");
        return 1;
    }
    return vd::run();
}
