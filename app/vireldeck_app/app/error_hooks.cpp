#include "vireldeck_app/app/error_hooks.h"

#include <nlohmann/json.hpp>
#include "framework/logging/error_sink.h"
#include "framework/providers/provider_container.h"
#include "services/analytics/analytics_service.h"
#include "state/services/analytics_providers.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>

#include <exception>
#include <string>

namespace vd {

namespace {

ProviderContainer* gContainer = nullptr;
QtMessageHandler gPreviousMessageHandler = nullptr;
std::terminate_handler gPreviousTerminate = nullptr;

// Error types are stable names of where the error came from, never compiler type names.
void reportToAnalytics(std::string type, std::string message, bool fatal) {
    auto send = [type = std::move(type), message = std::move(message), fatal] {
        if (!gContainer) return;
        if (auto analytics = analyticsOrNullFrom(*gContainer)) (void)analytics->trackError(type, message, {}, fatal);
    };
    // Reports may come from any thread; analytics lives on the UI thread.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(send), Qt::QueuedConnection);
}

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        const std::string utf8 = text.toStdString();
        if (isIgnoredFrameworkError(utf8)) return;
        reportToAnalytics("FrameworkError", utf8, type == QtFatalMsg);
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
    reportToAnalytics("UncaughtError", message, true);
    if (gPreviousTerminate) gPreviousTerminate();
    std::abort();
}

}  // namespace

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
            reportToAnalytics(report.origin == ErrorOrigin::Listener ? "ListenerError" : "TaskError", report.message,
                              false);
        return *previous ? (*previous)(report) : false;
    });
}

}  // namespace vd
