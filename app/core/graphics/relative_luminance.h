// How bright a colour looks and how well two colours set each other off, as the accessibility
// guidelines for web content define them; alpha is ignored.
#pragma once

#include <QColor>

namespace vd {

// 0.2126 R + 0.7152 G + 0.0722 B of the linear-light channels: 0 for black, 1 for white.
double relativeLuminance(const QColor& color);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double contrastRatio(const QColor& first, const QColor& second);

}  // namespace vd
