/*
 * Lays out chart labels as one-line paragraphs, measures their unbroken width and chooses an ink
 * for a background colour.
 */
#include "engine/generators/chart/chart_text.h"

#include "core/graphics/relative_luminance.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>

namespace vd {

Paragraph buildChartParagraph(const QString& text, const std::string& fontFamily, uint32_t color, int weight,
                              double fontSize, double width) {
    ParagraphStyle style;
    style.font = fontFamily.empty() ? QGuiApplication::font() : QFont(QString::fromStdString(fontFamily));
    // QFont needs a pixel size above 0, and int() cuts 0.6 to 0, hence the floor of 1. The span
    // below keeps the unrounded size.
    style.font.setPixelSize(std::max(1, int(fontSize)));
    style.color = color;
    style.maxLines = 1;
    style.ellipsis = QStringLiteral("…");
    TextSpan root;
    root.text = text;
    root.style.color = color;
    root.style.family = style.font.family();
    root.style.fontSize = fontSize;
    root.style.weight = weight;
    Paragraph paragraph(std::move(root), std::move(style));
    paragraph.layout(width > 0 ? width : 1);
    return paragraph;
}

double measureChartText(const QString& text, const std::string& fontFamily, double fontSize) {
    return chartTextNaturalWidth(buildChartParagraph(text, fontFamily, 0xFF000000u, 500, fontSize, 1000000));
}

double chartTextNaturalWidth(const Paragraph& paragraph) {
    const bool whole = paragraph.lineCount() == 1 && !paragraph.didExceedMaxLines();
    // The line of a shortened text measures only what was kept, so the intrinsic width stands in
    // for it.
    return whole ? paragraph.longestLine() : paragraph.maxIntrinsicWidth();
}

uint32_t chartInkOn(uint32_t argb) {
    constexpr uint32_t kDark = 0xFF1D1F24u;
    const double l = relativeLuminance(QColor::fromRgba(argb));
    const double ld = relativeLuminance(QColor::fromRgba(kDark));
    const double lw = 1.0;
    // Contrast is the lighter luminance plus 0.05 over the darker plus 0.05. For a colour darker
    // than kDark this ratio falls below 1, so white wins; for a white colour whiteContrast is 1
    // and the dark ink wins.
    const double darkContrast = (l + 0.05) / (ld + 0.05);
    const double whiteContrast = (lw + 0.05) / (l + 0.05);
    return darkContrast <= whiteContrast ? 0xFFFFFFFFu : kDark;
}

}  // namespace vd
