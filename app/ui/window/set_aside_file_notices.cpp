/*
 * Turns recorded set-aside files into warning notices. announceSetAsideFiles registers showPending
 * as the listener and also runs it at once; each run takes the records and words them through
 * setAsideFileNotice.
 */
#include "ui/window/set_aside_file_notices.h"

#include "core/l10n/localized.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <QDir>

#include <chrono>

namespace vd {

namespace {

using namespace std::chrono_literals;

// Long enough to read two paths.
constexpr std::chrono::microseconds kNoticeLifetime = 15s;

// Under the home folder as "~/...": a notice has three lines for two names.
QString pathText(const std::filesystem::path& path) {
    const QString text = QString::fromStdString(path.string());
    const QString home = QDir::homePath();
    // The size test keeps a home of "/" from matching, and the added slash keeps /home/a from
    // matching /home/ab/x, while /home/a/x becomes ~/x.
    if (home.size() > 1 && text.startsWith(home + QLatin1Char('/'))) return QLatin1Char('~') + text.mid(home.size());
    return text;
}

void showPending() {
    for (const SetAsideFile& file : SetAsideFiles::take())
        showTessarynNotice(setAsideFileNotice(file), NoticeKind::warning, std::nullopt, kNoticeLifetime);
}

}  // namespace

QString setAsideFileNotice(const SetAsideFile& file) {
    const QString path = pathText(file.file);
    // Without an aside path there is no second name to give, so the text speaks of an unreadable
    // file instead of a damaged one.
    if (!file.asideAt)
        return localized(QStringLiteral("%@ could not be read: this session uses the default settings and keeps no "
                                        "changes to them."),
                         {path});
    const QString aside = QString::fromStdString(file.asideAt->filename().string());
    if (file.kind == SetAsideFileKind::settings)
        return localized(QStringLiteral("Settings reset: %@ was damaged and is kept beside it as %@."), {path, aside});
    return localized(QStringLiteral("%@ was damaged and is kept beside it as %@; it starts empty."), {path, aside});
}

void announceSetAsideFiles() {
    SetAsideFiles::setListener(showPending);
    showPending();
}

}  // namespace vd
