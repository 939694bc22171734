// The theme's own pairings that sit below the WCAG ratio on purpose, each as the theme defines it:
// a text token drawn on a surface token (white on the accent). A
// drawn text matches a pair when its ink and what lies beneath it are those tokens of the theme.
#pragma once

#include "vireldeck_app/end_to_end/look_sweep/contrast_fixture.h"

#include <QString>

#include <optional>

namespace vd::test {

// The token of the theme labelled `theme` a colour is (with its alpha: "textFaint@0.50"), or "#rrggbb".
QString tokenOf(const QString& theme, const QColor& colour);

struct ThemePairMatch {
    QString name;       // short, for a row of a report
    QString definedBy;  // what in the theme defines it
};

// The pair the drawn text is, or nothing when it is none.
std::optional<ThemePairMatch> themePairOf(const QString& theme, const DrawnText& text, const TextContrast& contrast);

}  // namespace vd::test
