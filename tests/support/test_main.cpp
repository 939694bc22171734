// GoogleTest entry point that runs every suite inside a Qt application, so tests can
// use the event loop, fonts and images (offscreen platform unless a display is given).
#include "framework/async/worker_pool.h"

#include <gtest/gtest.h>

#ifdef VD_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    // A test may leave a background decode running; it ends before the application does.
    vd::WorkerPool::waitUntilAllIdle(std::chrono::seconds(30));
    return failed;
}
