#include "fake_showcase_backend_fixture.h"
#include "framework/logging/log_capture.h"
#include "services/showcase/renderer/showcase_renderer.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Without a reachable X display the OpenGL back-end would end the process; the probe must
// answer "gpu" instead and the process go on.
TEST(GpuShowcaseBackendNoDisplay, ProbeAnswersUnavailableAndTheProcessLives) {
    const QByteArray saved = qgetenv("DISPLAY");
    for (const char* display : {"", ":987"}) {
        if (*display)
            qputenv("DISPLAY", display);
        else
            qunsetenv("DISPLAY");
        ShowcaseRenderer renderer(createShowcaseBackend());
        LogCapture log;
        Task<ShowcaseRendererAvailability> probe = renderer.probe();
        EXPECT_EQ(test::settle(probe),
                  ShowcaseRendererAvailability(ShowcaseUnavailable{ShowcaseUnavailableReason::gpu}))
            << "DISPLAY=" << display;
        EXPECT_TRUE(log.contains("[showcase] renderer probe failed - no X display"));
        Task<void> dispose = renderer.detachTexture();
        test::settle(dispose);
    }
    if (saved.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", saved);
}

}  // namespace
}  // namespace vd
