// Chart text through the canvas paragraph: one line with an ellipsis, its natural width, and the
// ink that reads on a colour.
#pragma once

#include "framework/canvas/paragraph.h"

#include <QString>

#include <cstdint>
#include <string>

namespace vd {

// An empty family is the default font. Laid out at `width`, or at 1 when that is not above 0.
Paragraph buildChartParagraph(const QString& text, const std::string& fontFamily, uint32_t color, int weight,
                              double fontSize, double width);
double measureChartText(const QString& text, const std::string& fontFamily, double fontSize);
// The width of a laid-out chart text unbroken. When its one line holds the whole text, that line's
// width, with no second layout to measure it.
double chartTextNaturalWidth(const Paragraph& paragraph);

// White, or the dark ink 0xFF1D1F24 when it sets the colour off better (WCAG contrast; a tie is white).
uint32_t chartInkOn(uint32_t argb);

}  // namespace vd
