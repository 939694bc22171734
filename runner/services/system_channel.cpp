#include "runner/services/system_channel.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_table.h"
#include "framework/logging/log.h"
#include "runner/services/natural_scrolling.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QThreadPool>
#include <QUrl>

#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace vd {

namespace {

constexpr auto kSystemTag = "SystemChannel";
constexpr auto kFileManagerService = "org.freedesktop.FileManager1";

bool fileManagerAvailable() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QString::fromLatin1(kFileManagerService)).value();
}

void callFileManager(const char* method, const QString& path) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(QString::fromLatin1(kFileManagerService), "/org/freedesktop/FileManager1",
                                       QString::fromLatin1(kFileManagerService), QString::fromLatin1(method));
    message << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    QDBusConnection::sessionBus().asyncCall(message);
}

}  // namespace

SystemChannel::Desktop SystemChannel::systemDesktop() {
    return {
        [](const QString& path) {
            if (fileManagerAvailable())
                callFileManager("ShowItems", path);
            else
                QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
        },
        [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); },
        [] { return desktopNaturalScrolling(); },
    };
}

SystemChannel::SystemChannel(BinaryMessenger& messenger, Desktop desktop) {
    auto pathOf = [](const EncodableValue& arguments) -> std::optional<std::string> {
        const std::string* path = MethodArguments(arguments).getString("path");
        return path ? std::optional(*path) : std::nullopt;
    };
    MethodChannel(messenger, channels::kSystem)
        .setMethodCallHandler(methodTable({
            {"revealInFileManager",
             [pathOf, reveal = desktop.revealFile](const EncodableValue& arguments, const MethodResult& result) {
                 if (auto path = pathOf(arguments)) reveal(QString::fromStdString(*path));
                 result.success();
             }},
            {"openFolder",
             [pathOf, open = desktop.openPath](const EncodableValue& arguments, const MethodResult& result) {
                 if (auto path = pathOf(arguments)) open(QString::fromStdString(*path));
                 result.success();
             }},
            {"freeDiskSpaceBytes",
             [pathOf](const EncodableValue& arguments, const MethodResult& result) {
                 const auto path = pathOf(arguments);
                 const auto bytes = path ? freeSpace(*path) : std::nullopt;
                 result.success(bytes ? EncodableValue(*bytes) : EncodableValue());
             }},
            {"cpuBrand",
             [](const EncodableValue&, const MethodResult& result) {
                 const auto brand = cpuBrand();
                 result.success(brand ? EncodableValue(*brand) : EncodableValue());
             }},
            {"naturalScrolling",
             [natural = desktop.naturalScrolling](const EncodableValue&, const MethodResult& result) {
                 // Asking the desktop may take seconds (gsettings): asked on a pool thread, never the
                 // UI thread, which start-up and the agent's server share; answered once it knows.
                 QThreadPool::globalInstance()->start(
                     [natural, result] { result.success(natural ? natural() : true); });
             }},
        }));
}

std::optional<int64_t> SystemChannel::freeSpace(const std::string& path) {
    struct statvfs volume {};
    if (statvfs(path.c_str(), &volume) != 0) {
        logDebug(kSystemTag, "free space unavailable for " + path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    const unsigned __int128 bytes = static_cast<unsigned __int128>(volume.f_bavail) * volume.f_frsize;
    constexpr auto kMax = static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max());
    return static_cast<int64_t>(bytes > kMax ? kMax : bytes);
}

std::optional<std::string> SystemChannel::cpuBrandFrom(const std::string& cpuinfo) {
    std::istringstream lines(cpuinfo);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("model name", 0) != 0) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const size_t start = line.find_first_not_of(" \t", colon + 1);
        if (start == std::string::npos) return std::nullopt;
        const size_t end = line.find_last_not_of(" \t\r");
        return line.substr(start, end - start + 1);
    }
    return std::nullopt;
}

std::optional<std::string> SystemChannel::cpuBrand() {
    std::ifstream file("/proc/cpuinfo");
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return cpuBrandFrom(text.str());
}

}  // namespace vd
