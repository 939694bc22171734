#include "vireldeck_app/app/error_hooks.h"

#include <nlohmann/json.hpp>
#include "framework/async/task.h"
#include "framework/logging/error_sink.h"
#include "framework/providers/provider_container.h"
#include "services/analytics/analytics_service.h"
#include "state/services/analytics_providers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QSemaphore>
#include <QString>
#include <QThread>

#include <exception>
#include <memory>
#include <string>

namespace vd {

namespace {

constexpr std::chrono::milliseconds kFatalReportCap{3000};

ProviderContainer* gContainer = nullptr;
QtMessageHandler gPreviousMessageHandler = nullptr;
std::terminate_handler gPreviousTerminate = nullptr;

// Error types are stable names of where the error came from, never compiler type names.
void reportToAnalytics(std::string type, std::string message) {
    auto send = [type = std::move(type), message = std::move(message)] {
        if (!gContainer) return;
        if (auto analytics = analyticsOrNullFrom(*gContainer)) (void)analytics->trackError(type, message, {}, false);
    };
    // Reports may come from any thread; analytics lives on the UI thread.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(send), Qt::QueuedConnection);
}

Task<void> sendFatal(std::string type, std::string message, std::shared_ptr<QSemaphore> sent) {
    try {
        if (std::shared_ptr<AnalyticsService> analytics = gContainer ? analyticsOrNullFrom(*gContainer) : nullptr)
            co_await analytics->trackError(std::move(type), std::move(message), {}, true);
    } catch (...) {
        // The process is ending either way.
    }
    sent->release();
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        const std::string utf8 = text.toStdString();
        if (isIgnoredFrameworkError(utf8)) return;
        if (type == QtFatalMsg)
            reportFatalError("FrameworkError", utf8, kFatalReportCap);
        else
            reportToAnalytics("FrameworkError", utf8);
    }
    if (gPreviousMessageHandler) gPreviousMessageHandler(type, context, text);
}

void onTerminate() {
    std::string message = "terminate called";
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            message = error.what();
        } catch (...) {
            message = "unknown exception";
        }
    }
    reportFatalError("UncaughtError", message, kFatalReportCap);
    if (gPreviousTerminate) gPreviousTerminate();
    std::abort();
}

}  // namespace

void reportFatalError(std::string type, std::string message, std::chrono::milliseconds cap) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !gContainer) return;
    auto sent = std::make_shared<QSemaphore>(0);
    auto send = [type = std::move(type), message = std::move(message), sent] {
        static_cast<void>(sendFatal(type, message, sent));
    };
    if (QThread::currentThread() != app->thread()) {
        // Analytics lives on the UI thread, which goes on running while this thread waits.
        QMetaObject::invokeMethod(app, std::move(send), Qt::QueuedConnection);
        sent->tryAcquire(1, int(cap.count()));
        return;
    }
    send();
    QElapsedTimer waited;
    waited.start();
    while (sent->available() == 0 && waited.elapsed() < cap.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool isIgnoredFrameworkError(std::string_view text) {
    return text.find("_pressedKeys") != std::string_view::npos;
}

void installErrorHooks(ProviderContainer& container) {
    const bool first = gContainer == nullptr;
    gContainer = &container;
    if (!first) return;
    gPreviousMessageHandler = qInstallMessageHandler(messageHandler);
    gPreviousTerminate = std::set_terminate(onTerminate);
    auto previous = std::make_shared<ErrorHook>();
    *previous = ErrorSink::setHook([previous](const ErrorReport& report) {
        if (report.origin != ErrorOrigin::Logged)
            reportToAnalytics(report.origin == ErrorOrigin::Listener ? "ListenerError" : "TaskError", report.message);
        return *previous ? (*previous)(report) : false;
    });
}

}  // namespace vd
