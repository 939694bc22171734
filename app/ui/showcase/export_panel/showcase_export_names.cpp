/*
 * Builds a file name from the app name, and a time suffix that tells saved frames apart.
 */
#include "ui/showcase/export_panel/showcase_export_names.h"

#include "core/l10n/localized.h"

#include <QRegularExpression>

namespace vd {

QString showcaseExportBaseName(std::string_view appName) {
    QString name = QString::fromUtf8(appName.data(), static_cast<qsizetype>(appName.size())).trimmed();
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|]+)"));
    // A run of such characters becomes one dash: "A<>B" gives "A-B".
    name.replace(unsafe, QStringLiteral("-"));
    if (name.isEmpty()) name = localized("App icon");
    return localized("%@ showcase", {name});
}

QString showcaseTimeSuffix(int64_t ms) {
    return QString::number(static_cast<double>(ms) / 1000.0, 'f', 2) + QStringLiteral("s");
}

}  // namespace vd
