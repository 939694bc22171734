#include "services/updates/update_check_env.h"

#include "core/config/package_info.h"
#include "services/updates/feed_diagnosis.h"
#include "services/updates/update_service.h"

namespace vd {

UpdateCheckEnv UpdateCheckEnv::live() {
    UpdateCheckEnv env;
    env.installedBuild = [] { return PackageInfo::current().buildNumber; };
    env.latestRelease = [] { return fetchLatestRelease(UpdateService::feedUrl); };
    env.check = [] { UpdateService::instance().checkForUpdates(); };
    return env;
}

}  // namespace vd
