/*
 * Adds the font files of a folder to Qt's font database, then maps the family names used in code
 * to the shipped ones.
 */
#include "core/theme/app_fonts.h"

#include "framework/logging/log.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>

namespace vd {

int loadAppFonts(const QString& fontsDir) {
    int added = 0;
    const QDir dir(fontsDir);
    for (const QString& name : dir.entryList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        // Qt returns -1 on failure; the file is skipped and the rest still load.
        if (QFontDatabase::addApplicationFont(path) < 0) {
            logDebug("AppFonts", QStringLiteral("could not load %1 - not a usable font").arg(path));
            continue;
        }
        ++added;
    }
    for (const FontFamilyAlias& alias : kAppFontAliases)
        QFont::insertSubstitution(QString::fromUtf8(alias.usedName), QString::fromUtf8(alias.shippedName));
    return added;
}

}  // namespace vd
