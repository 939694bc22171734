// Registers the fonts that ship with the application and makes their family names, as the
// code uses them, resolve to the faces as shipped.
#pragma once

#include <QString>

namespace vd {

// Family name used in code -> family name inside the shipped font file.
struct FontFamilyAlias {
    const char* usedName;
    const char* shippedName;
};

inline constexpr FontFamilyAlias kAppFontAliases[] = {
    {"PhosphorRegular", "Phosphor"},
    {"CalSans", "Cal Sans"},
    {"DMMono", "DM Mono"},
};

// Adds every .ttf and .otf file of fontsDir to the application's fonts and installs the
// aliases; returns how many files were added. A file that cannot be added is logged.
int loadAppFonts(const QString& fontsDir);

}  // namespace vd
