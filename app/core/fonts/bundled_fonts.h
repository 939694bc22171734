// The fonts that ship with the application, made available to text at start-up.
#pragma once

#include <QString>

namespace vd {

// Adds the shipped font files of fontsDir under the names the product uses for them and raises
// the font generation, so text laid out before they arrived is laid out again; returns how many
// files were added.
int loadBundledFonts(const QString& fontsDir);

}  // namespace vd
