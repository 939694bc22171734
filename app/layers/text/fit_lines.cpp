/*
 * Scales each line that holds visible text so that its ink spans a given width, then stacks the
 * lines by cap height. computeFitLines splits the text at newlines, gets one factor per line from
 * fittedScale, writes the factors into the runs through scaledRuns and only then places the lines
 * by their baselines. lineInk serves both the search for the scale and the final shift to the left
 * edge, so the two agree on where ink begins. The one state kept here between calls is the memo in
 * naturalLineHeight, guarded by a mutex.
 */
#include "layers/text/fit_lines.h"

#include "core/fonts/font_ink_extents.h"
#include "core/fonts/glyph_bearings.h"
#include "layers/text/text_painter.h"
#include "layers/text/text_span_builder.h"

#include <QChar>

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>

namespace vd {
namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

struct Line {
    qsizetype start, end;
    bool breakFollows;
};

// The newline itself belongs to no line: "ab\nc" gives {0, 2, true} and {3, 4, false}. The loop
// runs one step past the last character to close the final line, so an empty text gives one empty
// line and a trailing newline adds one.
std::vector<Line> splitLines(const QString& text) {
    std::vector<Line> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i)
        if (i == text.size() || text.at(i) == QChar('\n')) {
            lines.push_back({start, i, i < text.size()});
            start = i + 1;
        }
    return lines;
}

// U+FEFF has no width but is not a space to QChar, so it is excluded by name. A line that fails
// this test gets no scale.
bool filled(const QString& line) {
    return std::ranges::any_of(line, [](QChar c) { return !c.isSpace() && c != QChar(0xFEFF); });
}

// A paragraph of the line as fitted lines lay it out: left, first-line behaviour, unbounded.
Paragraph lineParagraph(TextSpan span) {
    return laidOutPainter(std::move(span), TextAlign::left, LineBehaviour::firstLine, 0, kUnbounded);
}

struct Face {
    QString family;
    double size;
    int weight;
};

// The face that stands for the whole line when lines are stacked. It starts from the base style
// and gives way only to a strictly larger run, so among equal sizes the first one stays.
Face lineFace(const Line& line, const TextStyleRuns& runs, const TextStyle& base) {
    const double baseSize = base.fontSize.value_or(14);
    Face face{base.family.value_or(QString()), baseSize, base.weight.value_or(400)};
    for (const TextStyleRun& run : runsInRange(runs, line.start, line.end)) {
        const double size = run.fontSize.value_or(baseSize);
        if (size > face.size) {
            face.size = size;
            if (run.fontFamily) face.family = QString::fromStdString(*run.fontFamily);
            if (run.fontWeight) face.weight = int(*run.fontWeight);
        }
    }
    return face;
}

struct Ink {
    double left, right;
};

// The ink edges of the line laid out at the scale: caret edges moved by the glyphs' bearings.
Ink lineInk(const QString& text, const TextStyleRuns& lineRuns, const TextStyle& base, double scale) {
    // Runs are looked up by index into the line's text, so lineRuns must count from the start of
    // the line, not of the whole text.
    const double size = base.fontSize.value_or(14), tracking = base.letterSpacing.value_or(0);
    TextStyle style = base;
    style.fontSize = size * scale;
    if (tracking != 0) style.letterSpacing = tracking * scale;
    const Paragraph painter = lineParagraph(buildStyledSpan(style, text, lineRuns, {}, scale));
    const auto blank = [&](qsizetype k) {
        const QChar c = text.at(k);
        return c == QChar('\t') || c == QChar(' ') || c == QChar(0xA0);
    };
    // Blanks at either end are not ink; without this trim an indented line would be fitted with
    // its indent.
    qsizetype first = 0, end = text.size();
    while (first < end && blank(first)) ++first;
    while (end > first && blank(end - 1)) --end;
    // Step back from combining marks and low surrogates to the character that carries the bearing:
    // for "e" followed by U+0301 the bearing is that of "e".
    qsizetype last = std::max(end - 1, first);
    while (last > first && ((text.at(last).unicode() >= 0x300 && text.at(last).unicode() <= 0x36F) ||
                            text.at(last).isLowSurrogate()))
        --last;
    const auto runOf = [&](qsizetype k) { return runAt(lineRuns, k); };
    // Font size and letter spacing at one character, both scaled; a run's own value wins over the
    // base style's.
    const auto metricsAt = [&](qsizetype k) {
        const auto run = runOf(k);
        const double z = run && run->fontSize ? *run->fontSize : size;
        const double t = run && run->letterSpacing ? *run->letterSpacing : tracking;
        return std::pair(z * scale, t * scale);
    };
    const auto bearingAt = [&](qsizetype k) {
        const auto run = runOf(k);
        QString family = base.family.value_or(QString());
        int weight = base.weight.value_or(400);
        bool italic = base.italic.value_or(false);
        if (run && run->fontFamily) family = QString::fromStdString(*run->fontFamily);
        if (run && run->fontWeight) weight = int(*run->fontWeight);
        if (run && run->fontStyle) italic = *run->fontStyle == QFont::StyleItalic;
        char32_t c = text.at(k).unicode();
        if (text.at(k).isHighSurrogate() && k + 1 < text.size())
            c = QChar::surrogateToUcs4(text.at(k), text.at(k + 1));
        return GlyphBearings::instance().of(family.toStdString(), c, italic, weight);
    };
    // A line of blanks only has zero ink, which fittedScale answers with a scale of 1. This must
    // precede the bearing lookups, since an empty text has no character to read.
    if (first >= end) return {0, 0};
    // A glyph without bearing data counts as 0, which leaves the caret edge as the ink edge.
    const double leftBearing = bearingAt(first) ? bearingAt(first)->left : 0;
    const double rightBearing = bearingAt(last) ? bearingAt(last)->right : 0;
    const double left = painter.caretRect({int(first), TextAffinity::downstream}).left() +
                        leftBearing * metricsAt(first).first;
    // Bearings are fractions of the font size, and half of the last character's letter spacing is
    // taken off too. With the caret at 200, spacing 4, bearing 0.05 and size 40 the edge is 200 -
    // 2 - 2 = 196.
    const double right = painter.caretRect({int(end), TextAffinity::upstream}).left() - metricsAt(last).second / 2 -
                         rightBearing * metricsAt(last).first;
    return {left, right};
}

// Measures at scale 1, then corrects twice by measuring at the scale found so far, because ink
// need not grow exactly in proportion. For width 300 and ink 100 the first guess is 3; if the ink
// then measures 306, the scale becomes 3 * 300 / 306, about 2.94.
double fittedScale(const QString& text, const TextStyleRuns& lineRuns, const TextStyle& base, double width) {
    Ink ink = lineInk(text, lineRuns, base, 1);
    double w = ink.right - ink.left;
    // Written as a negation so that a NaN width also ends here, before the division.
    if (!(w > 0)) return 1;
    double s = width / w;
    for (int pass = 0; pass < 2; ++pass) {
        ink = lineInk(text, lineRuns, base, s);
        w = ink.right - ink.left;
        if (w > 0) s *= width / w;
    }
    double largest = base.fontSize.value_or(14);
    for (const TextStyleRun& run : lineRuns) largest = std::max(largest, run.fontSize.value_or(0));
    // No font size on the line may exceed the width, which stops a narrow line such as "I" from
    // growing huge: at width 300 and size 20 the scale is at most 15.
    return std::min(s, width / largest);
}

TextStyleRuns scaledRuns(const Line& line, double scale, const TextStyleRuns& runs, const TextStyle& base) {
    const double size = base.fontSize.value_or(14), tracking = base.letterSpacing.value_or(0);
    // The newline after the line takes the line's scale as well.
    const qsizetype end = line.end + (line.breakFollows ? 1 : 0);
    TextStyleRuns pieces;
    const auto piece = [&](qsizetype a, qsizetype b, const TextStyleRun* run) {
        if (a >= b) return;
        TextStyleRun out = run ? run->withRange(a, b) : TextStyleRun{a, b};
        out.fontSize = (run && run->fontSize ? *run->fontSize : size) * scale;
        // Spacing is written only where the run or the base sets one, so other pieces leave it
        // unset.
        if ((run && run->letterSpacing) || tracking != 0)
            out.letterSpacing = (run && run->letterSpacing ? *run->letterSpacing : tracking) * scale;
        pieces.push_back(out);
    };
    qsizetype cursor = line.start;
    for (const TextStyleRun& run : runs) {
        // The early break and the moving cursor rely on runs that are sorted and do not overlap.
        if (run.e <= line.start) continue;
        if (run.s >= end) break;
        piece(cursor, std::max(run.s, line.start), nullptr);
        piece(std::max(run.s, line.start), std::min(run.e, end), &run);
        cursor = std::min(run.e, end);
    }
    piece(cursor, end, nullptr);
    return pieces;
}

}  // namespace

double capHeightOf(const QString& family) {
    const auto ink = FontInkExtents::instance().of(family.toStdString());
    return ink && ink->capHeight > 0 ? ink->capHeight : 0.7;
}

// Lays out a single "H" at size 100 and divides the line height by 100; a result not above 0
// becomes 1.2.
double naturalLineHeight(const QString& family, int weight, bool italic) {
    static std::mutex lock;
    static std::map<QString, double> memo;
    // The revision is part of the key, so new ink data leads to a fresh measurement instead of an
    // old hit.
    const QString key = family + "|" + QString::number(weight) + "|" + (italic ? "italic" : "normal") + "|" +
                        QString::number(FontInkExtents::instance().revision());
    {
        // The lock is not held while measuring. Two threads may measure the same face at once, and
        // the later one simply overwrites the entry.
        std::lock_guard guard(lock);
        if (const auto hit = memo.find(key); hit != memo.end()) return hit->second;
    }
    TextStyle style;
    style.fontSize = 100;
    style.weight = weight;
    style.italic = italic;
    if (!family.isEmpty()) style.family = family;
    ParagraphStyle paragraph;
    Paragraph painter(TextSpan{style, QStringLiteral("H"), {}}, paragraph);
    painter.layout(kUnbounded);
    const double height = painter.lineCount() > 0 ? painter.lines().front().height / 100 : 0;
    const double value = height > 0 ? height : 1.2;
    std::lock_guard guard(lock);
    memo[key] = value;
    return value;
}

std::optional<FitLines> computeFitLines(const TextStyle& baseStyle, const QString& text, const TextStyleRuns& runs,
                                        double width) {
    const double size = baseStyle.fontSize.value_or(14);
    if (text.isEmpty() || !(width > 0) || !(size > 0)) return std::nullopt;
    const std::vector<Line> lines = splitLines(text);
    // Runs parallel to lines by index; a blank line holds an empty entry.
    std::vector<std::optional<double>> scales;
    bool any = false;
    for (const Line& line : lines) {
        const QString lineText = text.mid(line.start, line.end - line.start);
        if (!filled(lineText)) {
            scales.emplace_back();
            continue;
        }
        any = true;
        scales.emplace_back(fittedScale(lineText, runsInRange(runs, line.start, line.end), baseStyle, width));
    }
    if (!any) return std::nullopt;
    // The scaled runs follow the originals and are merged by normalizeRuns. Each line is scaled
    // from the untouched runs, so no factor is applied twice.
    TextStyleRuns all = runs;
    for (size_t i = 0; i < lines.size(); ++i)
        if (scales[i]) std::ranges::move(scaledRuns(lines[i], *scales[i], runs, baseStyle), std::back_inserter(all));
    FitLines fit{normalizeRuns(all, text.size()), {}};

    const bool italic = baseStyle.italic.value_or(false);
    std::optional<std::pair<double, double>> smallest;  // (scaled size, cap)
    double smallestNatural = 1.2;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!scales[i]) continue;
        const Face face = lineFace(lines[i], runs, baseStyle);
        const double scaled = face.size * *scales[i];
        if (!smallest || scaled < smallest->first) {
            smallest = std::pair(scaled, capHeightOf(face.family) * scaled);
            smallestNatural = naturalLineHeight(face.family, face.weight, italic);
        }
    }
    const double factor = baseStyle.height.value_or(smallestNatural);
    // The line with the smallest scaled size sets the gap for all. At size 40, factor 1.2 and cap
    // height 0.7 it is 48 - 28 = 20. The value is present because at least one line is filled.
    const double gap = factor * smallest->first - smallest->second;
    // A blank line has no scale, so it steps down by a line height at the unscaled base size.
    const double blankStep =
        baseStyle.height.value_or(naturalLineHeight(baseStyle.family.value_or(QString()),
                                                    baseStyle.weight.value_or(400), italic)) * size;
    double y = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const QString lineText = text.mid(line.start, line.end - line.start);
        const Paragraph painter = lineParagraph(buildStyledSpan(baseStyle, lineText,
                                                                runsInRange(fit.runs, line.start, line.end)));
        const double baseline = painter.alphabeticBaseline(), height = painter.height();
        // The first line sits at its own baseline, which puts its paragraph's top at 0. A later
        // filled line moves down by the gap plus its own cap height: gap 20 and cap 28 put its
        // baseline 48 below the last.
        if (i == 0)
            y = baseline;
        else if (scales[i]) {
            const Face face = lineFace(line, runs, baseStyle);
            y += gap + capHeightOf(face.family) * face.size * *scales[i];
        } else
            y += blankStep;
        WrappedLine placed{{line.start, line.end}, {0, y - baseline}, width, height, true, true};
        if (scales[i]) {
            const Ink ink = lineInk(lineText, runsInRange(runs, line.start, line.end), baseStyle, *scales[i]);
            // Moves the line so that its ink, not its first caret position, starts at x = 0.
            placed.origin.setX(-ink.left);
            // WrappedTextBlock lays the line out again at this width; the extra unit leaves room
            // so that it does not wrap.
            placed.width = painter.longestLine() + 1;
        }
        fit.layout.lines.push_back(placed);
        fit.layout.height = std::max(fit.layout.height, y - baseline + height);
    }
    return fit;
}

}  // namespace vd
