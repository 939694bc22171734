/*
 * Hands web and mail links to the desktop, and asks the platform side over a method channel to
 * show a file. Both paths end in a debug log line on failure, so callers get no result to check.
 * revealInFileManager works only after setMessenger has supplied the messenger, while openUrl goes
 * through the replaceable function urlOpener returns.
 */
#include "services/shell/shell_service.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/encodable_value.h"
#include "framework/channels/method_channel.h"
#include "framework/logging/log.h"

#include <QDesktopServices>

namespace vd {

namespace {
constexpr std::string_view tag = "ShellService";
BinaryMessenger* systemMessenger = nullptr;
}  // namespace

void ShellService::setMessenger(BinaryMessenger* messenger) {
    systemMessenger = messenger;
}

std::function<bool(const QUrl&)>& ShellService::urlOpener() {
    // One function object serves the whole process and is returned by reference, so assigning to
    // it changes what later openUrl calls use.
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return opener;
}

void ShellService::openUrl(const std::string& text) {
    const QUrl url(QString::fromStdString(text), QUrl::StrictMode);
    // Text without a scheme, such as "page.html", ends here without a log line.
    if (!url.isValid() || url.scheme().isEmpty()) return;
    const QString scheme = url.scheme().toLower();
    if (scheme != "https" && scheme != "http" && scheme != "mailto") {
        logDebug(tag, "could not open " + text + " - only web and mail links are opened");
        return;
    }
    try {
        if (!urlOpener()(url)) logDebug(tag, "could not open " + text + " - the desktop refused it");
    } catch (const std::exception& error) {
        logDebug(tag, "could not open " + text + " - " + error.what());
    }
}

// The path is taken by value because the coroutine may still need it after the caller's string is
// gone.
Task<void> ShellService::revealInFileManager(std::string path) {
    const std::string method = "revealInFileManager";
    try {
        if (!systemMessenger) throw std::runtime_error("no system channel");
        MethodChannel channel(*systemMessenger, channels::kSystem);
        EncodableMap arguments;
        arguments = EncodableMap{{EncodableValue(std::string("path")), EncodableValue(path)}};
        const MethodResponse response = co_await channel.invoke(method, EncodableValue(std::move(arguments)));
        // An error reply arrives as a value, not an exception; throwing here gives it the same log
        // line as the other failures.
        if (response.kind == MethodResponse::Kind::Error)
            throw std::runtime_error(response.errorCode + ": " + response.errorMessage.value_or(""));
        if (response.isNotImplemented()) throw std::runtime_error("not implemented");
    } catch (const std::exception& error) {
        logDebug(tag, method + " failed - " + error.what());
    }
}

}  // namespace vd
