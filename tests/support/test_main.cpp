// GoogleTest entry point that runs every suite inside a Qt application, so tests can
// use the event loop, fonts and images (offscreen platform unless a display is given).
#include "framework/async/worker_pool.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>

#ifdef VD_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

namespace {

// The sanitizer run preloads Mesa's GL driver into every test so that the driver's allocations
// stay in a module the leak checker's suppressions can name. The programs a test starts inherit
// neither: Python starts some twenty times slower with the driver preloaded, and their leaks are
// not what the test checks.
void keepTheSanitizerPreloadToThisProcess() {
    if (!qEnvironmentVariableIsSet("LD_PRELOAD")) return;
    qunsetenv("LD_PRELOAD");
    if (qEnvironmentVariableIsSet("ASAN_OPTIONS")) qputenv("ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + ":detect_leaks=0");
}

// Every test that starts the program gives it a HOME of its own, so Mesa's shader cache under it
// would start empty each time and the software renderer would compile the same shaders again in
// every test (a fifth of a whole-program test's CPU). One cache in the build tree serves them all;
// Mesa writes its entries whole, so tests running side by side may share it.
void shareTheShaderCacheAcrossTests() {
    if (!qEnvironmentVariableIsSet("MESA_SHADER_CACHE_DIR"))
        qputenv("MESA_SHADER_CACHE_DIR", vd::test::buildPath("mesa_shader_cache").toLocal8Bit());
}

// A test may leave work running that it no longer waits for, such as the bands of a cancelled
// bake. Their answers come back as posted calls, and the coroutines those resume end only when
// they run: delivered here, or those frames would still be waiting when the process ends, and
// the leak checker would count them. A resumed coroutine may start more work, hence the rounds.
void finishWorkLeftRunning() {
    const QDeadlineTimer deadline(30'000);
    for (int round = 0; round < 8 && !deadline.hasExpired(); ++round) {
        vd::WorkerPool::waitUntilAllIdle(std::chrono::milliseconds(deadline.remainingTime()));
        QThreadPool::globalInstance()->waitForDone(int(deadline.remainingTime()));
        QCoreApplication::sendPostedEvents();
    }
}

}  // namespace

int main(int argc, char** argv) {
    keepTheSanitizerPreloadToThisProcess();
    shareTheShaderCacheAcrossTests();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    // Everything ends before the application does: no job may still be inside Qt (Qt's own pool
    // rasterises pictures, and a job there lets go of its fonts and layouts after its result is
    // handed back) while Qt shuts its fonts down.
    finishWorkLeftRunning();
    return failed;
}
