// The theme's own pairings that sit below the WCAG ratio on purpose, each as the theme defines it:
// a text token drawn on a surface token (group captions in textFaint, white on the accent). A
// drawn text matches a pair when its ink and what lies beneath it are those tokens of the theme.
#pragma once

#include "vireldeck_app/end_to_end/look_sweep/contrast_fixture.h"

#include <QString>

#include <optional>

namespace vd::test {

// The token of the theme labelled `theme` a colour is (with its alpha: "textFaint@0.50"), or "#rrggbb".
QString tokenOf(const QString& theme, const QColor& colour);

// What in the theme defines the drawn pair, or nothing when nothing does.
std::optional<QString> themePairOf(const QString& theme, const DrawnText& text, const TextContrast& contrast);

}  // namespace vd::test
