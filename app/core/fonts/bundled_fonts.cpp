#include "core/fonts/bundled_fonts.h"

#include "core/fonts/font_generation.h"
#include "core/theme/app_fonts.h"

#include <QFont>
#include <QTextLayout>

namespace vd {

int loadBundledFonts(const QString& fontsDir) {
    const int added = loadAppFonts(fontsDir);
    // The toolkit's per-thread font state is made here, on this thread, before workers lay text
    // out in these faces: made first, it is torn down last, after the workers have ended.
    for (const FontFamilyAlias& alias : kAppFontAliases) {
        QTextLayout probe(QStringLiteral("Ag"), QFont(QString::fromUtf8(alias.usedName)));
        probe.beginLayout();
        probe.createLine();
        probe.endLayout();
    }
    FontGeneration::raise();
    return added;
}

}  // namespace vd
