#include "vireldeck_app/app/error_hooks.h"

#include <nlohmann/json.hpp>
#include "framework/io/atomic_file_write.h"
#include "framework/io/own_file_read.h"
#include "framework/logging/error_sink.h"
#include "framework/logging/log.h"
#include "framework/providers/provider_container.h"
#include "services/analytics/analytics_service.h"
#include "framework/storage/app_data_directory.h"
#include "state/services/analytics_providers.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QString>

#include <deque>
#include <exception>
#include <memory>
#include <string>

namespace vd {

namespace {

// A kept report larger than this was not written by us: it is dropped unread.
constexpr std::int64_t kMaxKeptReportBytes = 65536;

ProviderContainer* gContainer = nullptr;
// Set on the UI thread before the hooks can fire, read by any thread afterwards.
std::filesystem::path* gKeptReport = nullptr;

// Every path the hooks were given, never freed: a hook may fire on another thread, or while statics
// are being destroyed, and read the path it found after a later install replaced it.
std::deque<std::filesystem::path>& keptReportPaths() {
    static auto* const paths = new std::deque<std::filesystem::path>();
    return *paths;
}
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

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        const std::string utf8 = text.toStdString();
        if (isIgnoredFrameworkError(utf8)) return;
        if (type == QtFatalMsg)
            reportFatalError("FrameworkError", utf8);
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
    reportFatalError("UncaughtError", message);
    if (gPreviousTerminate) gPreviousTerminate();
    std::abort();
}

}  // namespace

std::filesystem::path keptFatalReportPath(const std::filesystem::path& dataFolder) {
    return dataFolder / "fatal_report.json";
}

void reportFatalError(std::string type, std::string message) {
    if (!gKeptReport) return;
    try {
        const nlohmann::json report = {{"type", std::move(type)}, {"message", std::move(message)}};
        writeFileAtomically(*gKeptReport, report.dump());
    } catch (...) {
        // The process is ending either way.
    }
}

void sendKeptFatalReport() {
    if (!gKeptReport || !gContainer) return;
    // A report past the cap, or a pipe put in its place, is set aside by the read.
    const OwnFileRead read = readOwnFile(*gKeptReport, kMaxKeptReportBytes, "error hooks");
    if (read.status != OwnFileStatus::sound) return;
    std::error_code ignored;
    std::filesystem::remove(*gKeptReport, ignored);
    const nlohmann::json report = nlohmann::json::parse(read.bytes, nullptr, false);
    if (!report.is_object() || !report.value("type", nlohmann::json()).is_string() ||
        !report.value("message", nlohmann::json()).is_string()) {
        logWarning("error hooks", "dropped an unreadable kept fatal report");
        return;
    }
    if (std::shared_ptr<AnalyticsService> analytics = analyticsOrNullFrom(*gContainer))
        static_cast<void>(
            analytics->trackError(report["type"].get<std::string>(), report["message"].get<std::string>(), {}, true));
}

bool isIgnoredFrameworkError(std::string_view text) {
    return text.find("_pressedKeys") != std::string_view::npos;
}

void installErrorHooks(ProviderContainer& container) {
    const bool first = gContainer == nullptr;
    gContainer = &container;
    try {
        gKeptReport = &keptReportPaths().emplace_back(keptFatalReportPath(AppDataDirectory::resolveNow()));
    } catch (const std::exception& error) {
        logWarning("error hooks", std::string("fatal reports cannot be kept: ") + error.what());
    }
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
