#include "services/updates/update_check_env.h"

#include "services/updates/feed_diagnosis.h"
#include "services/updates/update_service.h"

#include <QCoreApplication>
#include <QString>

namespace vd {

std::optional<int64_t> buildNumberOf(const std::string& applicationVersion) {
    const QString text = QString::fromStdString(applicationVersion);
    const auto plus = text.lastIndexOf('+');
    bool ok = false;
    const qlonglong build = (plus < 0 ? text : text.mid(plus + 1)).toLongLong(&ok);
    if (!ok) return std::nullopt;
    return static_cast<int64_t>(build);
}

UpdateCheckEnv UpdateCheckEnv::live() {
    UpdateCheckEnv env;
    env.installedBuild = [] { return buildNumberOf(QCoreApplication::applicationVersion().toStdString()); };
    env.latestRelease = [] { return fetchLatestRelease(UpdateService::feedUrl); };
    env.check = [] { UpdateService::instance().checkForUpdates(); };
    return env;
}

}  // namespace vd
