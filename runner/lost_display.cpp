#include "runner/lost_display.h"

#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QString>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace vd {
namespace {

constexpr auto kTag = "[Tessaryn]";
// Background jobs get this long to finish once the work is kept.
constexpr std::chrono::seconds kJobsCap{5};
// A thread other than the UI thread that meets the broken display waits this long for the UI
// thread to end the process, then ends it itself (the UI thread may be the one stuck).
constexpr std::chrono::seconds kUiThreadCap{30};

std::function<void()>* gKeepWork = nullptr;
std::thread::id gUiThread;
QtMessageHandler gPreviousMessageHandler = nullptr;
std::atomic<bool> gEnding{false};
// Qt's own Xlib display: a posted event may use it while the UI thread keeps the work.
Display* gQtDisplay = nullptr;

[[noreturn]] void endProcess() {
    std::fflush(nullptr);
    // No exit(): its static teardown is what a still-running thread would meet.
    std::_Exit(LostDisplay::kExitStatus);
}

[[noreturn]] void endOnUiThread() {
    // A second loss while the work is kept (a posted event touched the display): end at once.
    if (gEnding.exchange(true)) endProcess();
    logWarning(kTag, "the display has gone: keeping unsaved work, then ending");
    try {
        if (gKeepWork && *gKeepWork) (*gKeepWork)();
    } catch (const std::exception& error) {
        logWarning(kTag, std::string("keeping the work failed - ") + error.what());
    } catch (...) {
        logWarning(kTag, "keeping the work failed");
    }
    if (!WorkerPool::waitUntilAllIdle(kJobsCap)) logWarning(kTag, "background jobs still ran at the end");
    endProcess();
}

[[noreturn]] void displayLost() {
    if (std::this_thread::get_id() == gUiThread) endOnUiThread();
    // The UI thread meets the same broken server at its next event; ask it anyway, and hold this
    // thread (a renderer's or a decoder's) where it stands until the process ends.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [] {
                // Delivered while the UI thread keeps the work, it would end the process early.
                if (!gEnding.load()) endOnUiThread();
            },
            Qt::QueuedConnection);
    std::this_thread::sleep_for(kUiThreadCap);
    endProcess();
}

// Qt's own Xlib display and every other (a GL driver's) come here; Xlib ends the process when
// it returns.
int onXlibConnectionLost(Display* display) {
    // Met again on the UI thread while it keeps the work: returning marks the display broken (its
    // calls fail from now on, the exit handler below does nothing) and the keeping goes on.
    if (display == gQtDisplay && gEnding.load() && std::this_thread::get_id() == gUiThread) return 0;
    logWarning(kTag, "the X11 connection broke");
    displayLost();
}

// Qt's X11 plugin says this on the UI thread just before it calls exit().
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (gPreviousMessageHandler) gPreviousMessageHandler(type, context, text);
    if (type == QtWarningMsg && text.startsWith(QLatin1String("The X11 connection broke"))) displayLost();
}

}  // namespace

void LostDisplay::install(std::function<void()> keepWork) {
    if (gKeepWork) return;
    gKeepWork = new std::function<void()>(std::move(keepWork));  // never freed: read while ending
    gUiThread = std::this_thread::get_id();
    gPreviousMessageHandler = qInstallMessageHandler(onMessage);
    // Replaces the plugin's handler, which would exit() from the thread that met the break.
    XSetIOErrorHandler(onXlibConnectionLost);
    if (const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        gQtDisplay = x11->display();
    if (gQtDisplay)
        XSetIOErrorExitHandler(
            gQtDisplay, [](Display*, void*) {}, nullptr);
}

}  // namespace vd
