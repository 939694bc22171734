// GoogleTest entry point that runs every suite inside a Qt application, so tests can
// use the event loop, fonts and images (offscreen platform unless a display is given).
#include "framework/async/worker_pool.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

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

}  // namespace

int main(int argc, char** argv) {
    keepTheSanitizerPreloadToThisProcess();
    shareTheShaderCacheAcrossTests();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    // A test may leave a background decode running; it ends before the application does. Qt's
    // own pool rasterises pictures: a job there still ends after its result is handed back (its
    // captured fonts and layouts go then), which must not overlap Qt's font shutdown.
    vd::WorkerPool::waitUntilAllIdle(std::chrono::seconds(30));
    QThreadPool::globalInstance()->waitForDone(30000);
    return failed;
}
