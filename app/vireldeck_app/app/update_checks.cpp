#include "vireldeck_app/app/update_checks.h"

#include "core/config/package_info.h"
#include "core/l10n/localized.h"
#include "framework/providers/provider_container.h"
#include "services/shell/shell_service.h"
#include "services/updates/update_service.h"
#include "state/updates/update_providers.h"
#include "ui/dialogs/vireldeck_dialogs.h"
#include "ui/widgets/tessaryn_notice_controller.h"

namespace vd {

std::string configuredUpdateFeedUrl() {
    return VD_UPDATE_FEED_URL;
}

void wireUpdateChecks(ProviderContainer& container, std::string feedUrl) {
    UpdateService& updates = UpdateService::instance();
    UpdateService::feedUrl = std::move(feedUrl);
    updates.installedBuild = [] { return PackageInfo::current().buildNumber; };
    updates.onUpdateAvailable = [&container](const LatestRelease& release) {
        // The title bar's offer reads the feed again, so it shows the same build.
        container.invalidate(updateAvailableProvider);
        showTessarynNotice(
            localized(QStringLiteral("Vireldeck %@ is available."), {QString::fromStdString(release.version)}),
            NoticeKind::info,
            NoticeAction{localized(QStringLiteral("Download")), [] { ShellService::openUrl(kVireldeckWebsite); }});
    };
    updates.onNothingNew = [](UpdateCheckOutcome outcome) {
        switch (outcome) {
            case UpdateCheckOutcome::upToDate:
                showTessarynNotice(localized(QStringLiteral("Vireldeck is up to date.")), NoticeKind::info);
                break;
            case UpdateCheckOutcome::feedUnreadable:
                showTessarynNotice(localized(QStringLiteral("Could not check for updates.")), NoticeKind::warning);
                break;
            case UpdateCheckOutcome::noFeed:
                showTessarynNotice(localized(QStringLiteral(
                                       "This build has no update feed configured, so it cannot check for updates.")),
                                   NoticeKind::info);
                break;
        }
    };
}

}  // namespace vd
