/*
 * Turns what the viewport could not show into app notices, with the caller's set remembering which
 * paths were already told.
 */
#include "ui/showcase/screen/showcase_screen_notices.h"

#include "core/l10n/localized.h"
#include "services/showcase/media/showcase_missing_screen.h"
#include "ui/widgets/tessaryn_notice_controller.h"

namespace vd {

QString showcaseNoticeFileName(const std::string& path) {
    return showcaseScreenFileName(path);
}

bool showShowcaseMissingIconNotice(const std::string& path, std::set<std::string>& shown) {
    // Whole paths are compared, so a/icon.png and b/icon.png each get a notice although both name
    // icon.png.
    if (!shown.insert(path).second) return false;
    showTessarynNotice(localized("Your icon %@ could not be found.", {showcaseNoticeFileName(path)}),
                       NoticeKind::warning);
    return true;
}

bool showShowcaseMissingScreenNotice(const std::string& path, std::set<std::string>& shown) {
    // The viewport passes the same set here as for icons, so a path already told as a missing icon
    // stays silent.
    if (!shown.insert(path).second) return false;
    showTessarynNotice(showcaseMissingScreenText(path), NoticeKind::warning);
    return true;
}

void showShowcasePreparingVideoNotice() {
    showTessarynNotice(localized("Preparing video"), NoticeKind::info);
}

}  // namespace vd
