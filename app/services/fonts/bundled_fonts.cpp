#include "services/fonts/bundled_fonts.h"

#include "core/theme/app_fonts.h"
#include "services/fonts/font_generation.h"

namespace vd {

int loadBundledFonts(const QString& fontsDir) {
    const int added = loadAppFonts(fontsDir);
    FontGeneration::raise();
    return added;
}

}  // namespace vd
