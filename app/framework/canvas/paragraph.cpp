/*
 * Lays out and paints text, plain or styled, on a QTextLayout. A span tree is flattened at
 * construction into _text and a list of runs, each with its resolved font and format. layout or
 * layoutBetween then breaks the lines through breakLines, which fills _lines, _height and
 * _shownText. The position queries and the painters read those results together with the layout's
 * own lines, so they need a layout first and find no lines without one. Styled text paints in
 * three layers: shadows, glyphs, decorations.
 */
#include "framework/canvas/paragraph.h"

#include "framework/canvas/kernels/gaussian_blur.h"
#include "framework/canvas/kernels/image_allocation.h"
#include "framework/canvas/paint_brush.h"
#include "framework/canvas/thread_font_cache.h"
#include "framework/canvas/to_qcolor.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

// Qt exports this function but leaves it out of its public headers, so it is declared here by
// hand.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace vd {

namespace {

// QTextLayout breaks lines only at the Unicode line separator; plain text brings '\n'.
QString withLineSeparators(QString text) {
    // The pair goes first; replacing the single characters before it would turn one Windows line
    // end into two breaks.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QChar('\n'), QChar::LineSeparator);
    text.replace(QChar('\r'), QChar::LineSeparator);
    return text;
}

// Wide enough for any line of text the application lays out.
constexpr double kUnboundedWidth = 1e7;
// Span trees deeper than this are cut off: they come from documents, not from people.
constexpr int kMaxSpanDepth = 64;

// A QFont set in points reports a pixel size of -1, so the size is converted: 12 points at 96 dots
// per inch are 16 pixels.
double pixelSizeOf(const QFont& font) {
    if (font.pixelSize() > 0) return font.pixelSize();
    return font.pointSizeF() * qt_defaultDpiY() / 72.0;
}

// Non-finite values become 0 and the rest are held within 10000 either way, so 25000 gives 10000.
// The finite test is needed because std::clamp lets NaN through.
double sanePixels(double v) {
    return std::isfinite(v) ? std::clamp(v, -1e4, 1e4) : 0.0;
}

// Qt blends glyphs up to this pixel size (under the device scale) from cached coverage masks and
// fills larger ones from their outlines; QT_MAX_CACHED_GLYPH_SIZE moves the limit.
double cachedGlyphLimit() {
    // Read once, on the first call; a later change of the variable has no effect. An unset,
    // non-numeric or non-positive value gives 64.
    static const double limit = [] {
        const int set = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return set > 0 ? double(set) : 64.0;
    }();
    return limit;
}

// Qt draws the glyphs of a colour font (bitmap, layered or SVG glyphs) as images at every size.
// Reading a table copies it, so the answer is kept per face; faces are few.
bool hasColorGlyphs(const QRawFont& font) {
    // One map per thread, so lookups need no lock.
    thread_local std::unordered_map<QString, bool> known;
    // The zero characters keep neighbouring names apart, so "A" with "BC" and "AB" with "C" make
    // different keys.
    const QString key = font.familyName() + QChar(0) + font.styleName() + QChar(0) + QString::number(font.weight()) +
                        QChar(0) + QString::number(int(font.style()));
    if (const auto found = known.find(key); found != known.end()) return found->second;
    bool color = false;
    // Once one table is found, the remaining ones are not read.
    for (const char* tag : {"CBDT", "sbix", "COLR", "SVG "}) color = color || !font.fontTable(tag).isEmpty();
    // Bounds the memory: at 256 faces the map starts again, and a forgotten face just has its
    // tables read again.
    if (known.size() >= 256) known.clear();
    known.emplace(key, color);
    return color;
}

}  // namespace

// A stretch of _text in one style, from start up to but not including end. buildRuns fills it;
// format is what QTextLayout receives, while style, font and fontSize serve line heights,
// decorations and shadows.
struct Paragraph::Run {
    int start = 0;
    int end = 0;
    TextStyle style;  // resolved: inherits the paragraph's base style
    QFont font;
    double fontSize = 0;  // pixels
    QTextCharFormat format;

    // The foreground paint wins over the plain colour, and opaque black stands in when neither is
    // set.
    std::uint32_t color() const {
        if (style.foreground) return style.foreground->color;
        return style.color.value_or(0xFF000000u);
    }
};

// Plain text makes no runs and draws in the paragraph's own font and colour. The layout is built
// from _text, as the parameter has been moved from by then; this relies on _text being declared
// before _layout.
Paragraph::Paragraph(QString text, ParagraphStyle style)
    : _text(std::move(text)),
      _style(std::move(style)),
      _layout(std::make_unique<QTextLayout>(withLineSeparators(_text), _style.font)) {
    _root.text = _text;
    _shownText = _text;
    // Without the cache, QTextLayout drops most of its shaping data after endLayout and has to
    // rebuild it for drawing.
    _layout->setCacheEnabled(true);
}

Paragraph::Paragraph(TextSpan root, ParagraphStyle style)
    : _root(std::move(root)), _styled(true), _style(std::move(style)) {
    // Must come before the layout is made, since it is what fills _text from the spans.
    buildRuns();
    _shownText = _text;
    _layout = std::make_unique<QTextLayout>(withLineSeparators(_text), _style.font);
    _layout->setCacheEnabled(true);
}

// Copies the runs already built instead of walking the span tree again. The new layout has the
// full text but no lines yet.
Paragraph::Paragraph(RunsOf from)
    : _text(from.built._text),
      _root(from.built._root),
      _styled(from.built._styled),
      _style(from.built._style),
      _runs(from.built._runs),
      _shownText(_text),
      _layout(std::make_unique<QTextLayout>(withLineSeparators(_text), _style.font)) {
    _layout->setCacheEnabled(true);
}

Paragraph::~Paragraph() = default;
Paragraph::Paragraph(Paragraph&&) noexcept = default;
Paragraph& Paragraph::operator=(Paragraph&&) noexcept = default;

// A QTextLayout cannot be copied, so the copy gets its own and is laid out again at the width last
// given to layout.
Paragraph Paragraph::clone() const {
    Paragraph copy = unlaidCopy();
    if (isLaidOut()) copy.layout(_layoutWidth);
    return copy;
}

Paragraph Paragraph::unlaidCopy() const {
    return Paragraph(RunsOf{*this});
}

void Paragraph::buildRuns() {
    _text.clear();
    _runs.clear();
    TextStyle base;
    base.color = _style.color;
    // Runs are large: reserved up front, never moved while the walk appends.
    const auto count = [](const auto& self, const TextSpan& span, int depth) -> size_t {
        // The root is depth 0, so depths 0 to 64 are kept. The walk below applies the same test,
        // which keeps the count equal to the number of runs it appends.
        if (depth > kMaxSpanDepth) return 0;
        size_t n = span.text.isEmpty() ? 0 : 1;
        for (const TextSpan& child : span.children) n += self(self, child, depth + 1);
        return n;
    };
    _runs.reserve(count(count, _root, 0));
    const auto walk = [&](const auto& self, const TextSpan& span, const TextStyle& parent, int depth) -> void {
        if (depth > kMaxSpanDepth) return;
        // Children inherit this resolved style rather than the span's own, so a value set high in
        // the tree reaches down until a span overrides it.
        const TextStyle style = span.style.inheriting(parent);
        if (!span.text.isEmpty()) {
            Run& run = _runs.emplace_back();
            run.start = int(_text.size());
            _text += span.text;
            run.end = int(_text.size());
            run.style = style;
        }
        for (const TextSpan& child : span.children) self(self, child, style, depth + 1);
    };
    walk(walk, _root, base, 0);
    for (Run& run : _runs) {
        const TextStyle& s = run.style;
        // Starts from the paragraph's font, so whatever the style leaves unset stays as it is
        // there.
        QFont font = _style.font;
        // Glyphs sit where the font's design puts them, at any size: no grid fitting.
        font.setHintingPreference(QFont::PreferNoHinting);
        if (s.family) font.setFamilies({*s.family});
        // The size is in pixels but is set in points, which may be fractional where QFont's pixel
        // size is a whole number: 15 pixels at 96 dots per inch become 11.25 points.
        if (s.fontSize && *s.fontSize > 0 && std::isfinite(*s.fontSize))
            font.setPointSizeF(std::min(*s.fontSize, 4096.0) * 72.0 / qt_defaultDpiY());
        if (s.weight) font.setWeight(QFont::Weight(std::clamp(*s.weight, 1, 1000)));
        if (s.italic) font.setItalic(*s.italic);
        if (s.letterSpacing) font.setLetterSpacing(QFont::AbsoluteSpacing, sanePixels(*s.letterSpacing));
        if (s.wordSpacing) font.setWordSpacing(sanePixels(*s.wordSpacing));
        if (s.fontFeatures) {
            // Qt 6.4 exposes kerning and small capitals of the OpenType features.
            for (const FontFeature& feature : *s.fontFeatures) {
                if (feature.tag == QLatin1String("kern"))
                    font.setKerning(feature.value != 0);
                else if (feature.tag == QLatin1String("smcp"))
                    font.setCapitalization(feature.value != 0 ? QFont::SmallCaps : QFont::MixedCase);
            }
        }
        run.font = font;
        // Read back from the finished font, so it reflects the size limit and the fallback to the
        // paragraph's size.
        run.fontSize = pixelSizeOf(font);
        run.format.setFont(font, QTextCharFormat::FontPropertiesAll);
        if (s.foreground) {
            const Paint& paint = *s.foreground;
            if (paint.style == PaintStyle::stroke) {
                QPen outline(toQBrush(paint), std::max(paint.strokeWidth, 0.0));
                // A cosmetic pen stays one device pixel wide under any transform, which gives the
                // hairline that a stroke width of 0 asks for.
                outline.setCosmetic(paint.strokeWidth <= 0);
                outline.setJoinStyle(paint.strokeJoin == StrokeJoin::round   ? Qt::RoundJoin
                                     : paint.strokeJoin == StrokeJoin::bevel ? Qt::BevelJoin
                                                                             : Qt::MiterJoin);
                run.format.setTextOutline(outline);
                // The fill is made transparent so that just the outline shows.
                run.format.setForeground(QBrush(Qt::transparent));
            } else {
                run.format.setForeground(toQBrush(paint));
            }
        } else {
            run.format.setForeground(toQColor(run.color()));
        }
    }
}

void Paragraph::layout(double width) {
    _layoutWidth = width;
    // Zero, negative, infinite and NaN widths all count as unbounded.
    const bool bounded = std::isfinite(width) && width > 0;
    if (bounded) {
        // Lines break between words, and inside a word when it is wider than the line by itself.
        breakLines(width, QTextOption::WrapAtWordBoundaryOrAnywhere);
        _width = width;
    } else {
        // Unbounded: lines end only at line breaks, and alignment works within the longest line.
        breakLines(kUnboundedWidth, QTextOption::ManualWrap);
        // The first pass finds the longest line; this second one lays the text out in exactly that
        // width, so centred or right-aligned lines are not placed across the huge provisional
        // width.
        breakLines(_longestLine, QTextOption::ManualWrap);
        _width = _longestLine;
    }
    if (!_styled) {
        _maxIntrinsicWidth = _longestLine;
        // Plain text has no separate measurement, so the minimum is the smallest longest line seen
        // so far: layouts with longest lines of 180, 60 and 200 leave it at 60.
        _minIntrinsicWidth = std::min(_minIntrinsicWidth > 0 ? _minIntrinsicWidth : _longestLine, _longestLine);
    }
}

// Lays out at maxWidth, then narrows the box to the text without going below minWidth. For text
// with a maximum intrinsic width of 120 and limits 50 and 200, the target is 120; with a minimum
// of 150 it is 150; with a maximum of 80 it is 80, which layout already used, so nothing is broken
// again.
void Paragraph::layoutBetween(double minWidth, double maxWidth) {
    layout(maxWidth);
    const double floor = std::isfinite(minWidth) ? std::max(minWidth, 0.0) : 0.0;
    const bool bounded = std::isfinite(maxWidth) && maxWidth > 0;
    // As wide as the box either way: nothing to measure.
    if (bounded && floor >= maxWidth) return;
    const double target = std::max(floor, bounded ? std::min(maxIntrinsicWidth(), maxWidth) : _longestLine);
    if (target == _width || target <= 0) return;
    // Lines already end where maxWidth ended them; the new width only places them.
    breakLines(target, !bounded || target >= maxIntrinsicWidth() ? QTextOption::ManualWrap
                                                                 : QTextOption::WrapAtWordBoundaryOrAnywhere);
    _width = target;
}

// Runs once per paragraph and for styled text alone, as layout sets these widths for plain text.
void Paragraph::measureIntrinsicWidths() const {
    if (!_styled || _intrinsicMeasured) return;
    // Set before the empty check, so empty text also counts as measured.
    _intrinsicMeasured = true;
    if (_text.isEmpty()) return;
    ThreadFontCache::refresh();
    // Neither depends on the width: measured on a layout of its own, with only hard breaks.
    QTextLayout probe(withLineSeparators(_text), _style.font);
    QList<QTextLayout::FormatRange> formats;
    for (const Run& run : _runs)
        if (run.start < run.end) formats.append({run.start, run.end - run.start, run.format});
    probe.setFormats(formats);
    QTextOption option(_style.alignment);
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(_style.direction);
    probe.setTextOption(option);
    probe.beginLayout();
    for (QTextLine line = probe.createLine(); line.isValid(); line = probe.createLine()) {
        line.setLineWidth(kUnboundedWidth);
        _maxIntrinsicWidth = std::max(_maxIntrinsicWidth, line.naturalTextWidth());
    }
    probe.endLayout();
    // The widest piece between two break opportunities.
    const QString laidText = probe.text();
    // Walks the line-break opportunities; toNextBoundary returns -1 after the last one, which ends
    // the loop.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, laidText);
    int from = 0;
    for (int to = finder.toNextBoundary(); to > 0; to = finder.toNextBoundary()) {
        // Trailing space does not count, as it may hang past a line's end: "big cat" is measured
        // as "big" and "cat".
        int end = to;
        while (end > from && laidText.at(end - 1).isSpace()) --end;
        // The probe has hard breaks alone, so a piece lies within one line and its two cursor
        // positions can be subtracted. In right-to-left text the difference is negative, hence the
        // absolute value.
        const QTextLine line = probe.lineForTextPosition(from);
        if (end > from && line.isValid())
            _minIntrinsicWidth = std::max(_minIntrinsicWidth, std::abs(line.cursorToX(end) - line.cursorToX(from)));
        from = to;
    }
}

// Lays the text out at one width, then stacks the lines with their adjusted heights. Without
// keepMetrics it ignores the line limit, updates _longestLine and returns before _lines, _height
// and _shownText change. With it, text that overflows maxLines is cut and laid out again, round
// after round, until text and ellipsis fit.
void Paragraph::breakLines(double width, QTextOption::WrapMode wrap, bool keepMetrics) {
    ThreadFontCache::refresh();
    const int maxLines = keepMetrics ? _style.maxLines : 0;
    // With an ellipsis, the text is cut back until the ellipsis fits on the last line.
    QString shown = _text;
    int kept = int(_text.size());  // characters of the text shown before the ellipsis
    for (int attempt = 0;; ++attempt) {
        if (_styled) {
            QList<QTextLayout::FormatRange> formats;
            for (const Run& run : _runs) {
                // Runs are clipped to the text that is kept; those wholly behind the cut get no
                // format.
                const int end = std::min(run.end, kept);
                if (run.start < end) formats.append({run.start, end - run.start, run.format});
            }
            // The ellipsis takes the style of the character it follows.
            if (kept < int(shown.size()) && !formats.isEmpty())
                formats.back().length = int(shown.size()) - formats.back().start;
            _layout->setFormats(formats);
        }
        // Setting the text makes QTextLayout shape it anew, so this is skipped when nothing
        // changed.
        if (_layout->text() != withLineSeparators(shown)) _layout->setText(withLineSeparators(shown));
        QTextOption option(_style.alignment);
        option.setWrapMode(wrap);
        option.setTextDirection(_style.direction);
        _layout->setTextOption(option);
        _layout->beginLayout();
        struct LineBox {
            double ascent, descent;
        };
        std::vector<LineBox> boxes;
        _longestLine = 0;
        bool more = false;
        while (true) {
            QTextLine line = _layout->createLine();
            if (!line.isValid()) break;
            // The line past the limit is created just to learn that text remains. It gets no box,
            // so it is neither placed nor listed in _lines.
            if (maxLines > 0 && int(boxes.size()) >= maxLines) {
                more = true;
                break;
            }
            // Setting the width is what fills the line with text, so its length, ascent and
            // natural width can be read from here on.
            line.setLineWidth(width);
            _longestLine = std::max(_longestLine, line.naturalTextWidth());
            double ascent = line.ascent(), descent = line.descent();
            const int lineEnd = line.textStart() + line.textLength();
            for (const Run& run : _runs) {
                if (!run.style.height || run.end <= line.textStart() || run.start >= lineEnd) continue;
                const QFontMetricsF metrics(run.font);
                const double natural = metrics.ascent() + metrics.descent();
                // The height is a multiple of the font size, shared out in the font's own
                // proportions: size 20, height 1.5, ascent 18 and descent 6 give a total of 30,
                // split into 22.5 and 7.5. The maximum below means a run can raise a line but not
                // lower it.
                const double total = std::clamp(*run.style.height, 0.0, 100.0) * run.fontSize;
                if (natural > 0 && std::isfinite(total)) {
                    ascent = std::max(ascent, metrics.ascent() * total / natural);
                    descent = std::max(descent, metrics.descent() * total / natural);
                }
            }
            if (_style.strut && _style.strut->fontSize > 0 && std::isfinite(_style.strut->fontSize)) {
                QFont strutFont = _style.font;
                strutFont.setPointSizeF(std::min(_style.strut->fontSize, 4096.0) * 72.0 / qt_defaultDpiY());
                const QFontMetricsF metrics(strutFont);
                const double natural = metrics.ascent() + metrics.descent();
                const double total = std::clamp(_style.strut->height, 0.0, 100.0) * _style.strut->fontSize;
                const double sa = natural > 0 ? metrics.ascent() * total / natural : 0;
                const double sd = natural > 0 ? metrics.descent() * total / natural : 0;
                // A forced strut replaces whatever the runs asked for, giving lines the same
                // height; otherwise it acts as a minimum.
                if (_style.strut->forceHeight) {
                    ascent = sa;
                    descent = sd;
                } else {
                    ascent = std::max(ascent, sa);
                    descent = std::max(descent, sd);
                }
            }
            boxes.push_back({ascent, descent});
        }
        // Line heights do not reach above the first ascent or below the last descent unless asked.
        if (!boxes.empty() && !_style.applyHeightToFirstAscent) boxes.front().ascent = _layout->lineAt(0).ascent();
        if (!boxes.empty() && !_style.applyHeightToLastDescent)
            boxes.back().descent = _layout->lineAt(int(boxes.size()) - 1).descent();
        double y = 0;
        if (keepMetrics) _lines.clear();
        for (int i = 0; i < int(boxes.size()); ++i) {
            QTextLine line = _layout->lineAt(i);
            const double top = y;
            const double baseline = y + boxes[i].ascent;
            // Qt positions a line by its top, with the baseline its own ascent further down. A box
            // ascent of 22.5 over a Qt ascent of 18 puts the line at 4.5, so the baseline falls at
            // 22.5; with a descent of 7.5 the next line starts at 30.
            line.setPosition(QPointF(0, baseline - line.ascent()));
            y = baseline + boxes[i].descent;
            if (keepMetrics)
                _lines.push_back(LineMetrics{line.textStart(), line.textLength(), line.naturalTextRect().left(),
                                             baseline, boxes[i].ascent, boxes[i].descent, line.naturalTextWidth(),
                                             y - top, top});
        }
        _layout->endLayout();
        if (!keepMetrics) return;
        _height = y;
        // After a cut the shortened text may fit, leaving more false, so the kept length is tested
        // as well.
        _exceededMaxLines = more || kept < int(_text.size());
        if (!more || _style.ellipsis.isEmpty() || shown.isEmpty() || boxes.empty()) break;
        // Cut the text after the last shown line, less one character each round, and end it
        // with the ellipsis, until the result keeps to the line limit.
        const LineMetrics& last = _lines.back();
        // The first round cuts at the end of the last visible line, later ones a character earlier
        // each time. With one line holding "hello " of "hello world", the cut moves from 6 back to
        // 5 past the space and "hello" plus the ellipsis is tried; if that overflows, "hell" is
        // next.
        int cut = kept == int(_text.size()) ? last.start + last.length : kept - 1;
        while (cut > last.start && cut > 0 && _text.at(cut - 1).isSpace()) --cut;
        // Keeps a surrogate pair whole: a cut between its halves moves in front of both.
        if (cut > 0 && _text.at(cut - 1).isHighSurrogate()) --cut;
        if (cut <= 0 || attempt > _text.size()) break;
        kept = cut;
        shown = _text.left(cut) + _style.ellipsis;
    }
    // The queries and painters clamp to this text, which is the one last laid out, ellipsis
    // included.
    _shownText = shown;
}

std::vector<GlyphPosition> Paragraph::glyphPositions() const {
    std::vector<GlyphPosition> out;
    // Counts by _lines, because the layout may hold one more line, the one created past the limit.
    for (int i = 0; i < int(_lines.size()); ++i) {
        const QTextLine line = _layout->lineAt(i);
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (int k = 0; k < glyphs.size(); ++k) out.push_back(GlyphPosition{i, glyphs[k], positions[k]});
        }
    }
    // Glyph runs are grouped by font and direction, so they need sorting to read left to right.
    // The stable sort keeps glyphs at the same x in Qt's order.
    std::stable_sort(out.begin(), out.end(), [](const GlyphPosition& a, const GlyphPosition& b) {
        return a.line < b.line || (a.line == b.line && a.origin.x() < b.origin.x());
    });
    return out;
}

std::vector<TextBox> Paragraph::boxesForRange(int start, int end, BoxHeightStyle height) const {
    std::vector<TextBox> result;
    start = std::max(start, 0);
    end = std::min(end, int(_shownText.size()));
    for (int i = 0; i < int(_lines.size()); ++i) {
        const LineMetrics& m = _lines[i];
        const int s = std::max(start, m.start), e = std::min(end, m.start + m.length);
        if (s >= e) continue;
        const QTextLine line = _layout->lineAt(i);
        const double x1 = line.cursorToX(s), x2 = line.cursorToX(e);
        double top = m.top, bottom = m.top + m.height;
        // Tight boxes use the ascent and descent of Qt's line, without the extra height from run
        // heights or the strut.
        if (height == BoxHeightStyle::tight) {
            top = m.baseline - line.ascent();
            bottom = m.baseline + line.descent();
        }
        const Qt::LayoutDirection direction = x2 < x1 ? Qt::RightToLeft : Qt::LeftToRight;
        result.push_back(TextBox{QRectF(QPointF(std::min(x1, x2), top), QPointF(std::max(x1, x2), bottom)), direction});
    }
    return result;
}

int Paragraph::lineIndexAt(int offset, TextAffinity affinity) const {
    for (int i = 0; i < int(_lines.size()); ++i) {
        const int s = _lines[i].start, e = s + _lines[i].length;
        const bool last = i + 1 == int(_lines.size());
        if (offset < e || (offset == e && (last || affinity == TextAffinity::upstream)))
            if (offset >= s || i == 0) return i;
    }
    return _lines.empty() ? -1 : int(_lines.size()) - 1;
}

// Returns a zero-width rectangle as tall as the line box, or a null one when there are no lines.
QRectF Paragraph::caretRect(TextPosition position) const {
    const int i = lineIndexAt(std::clamp(position.offset, 0, int(_shownText.size())), position.affinity);
    if (i < 0) return {};
    const LineMetrics& m = _lines[i];
    const int offset = std::clamp(position.offset, m.start, m.start + m.length);
    return QRectF(_layout->lineAt(i).cursorToX(offset), m.top, 0, m.height);
}

// Points above the text fall on the first line and points below it on the last.
TextPosition Paragraph::positionAt(QPointF point) const {
    if (_lines.empty()) return {};
    int i = 0;
    while (i + 1 < int(_lines.size()) && point.y() >= _lines[i].top + _lines[i].height) ++i;
    const LineMetrics& m = _lines[i];
    const QTextLine line = _layout->lineAt(i);
    int offset = line.xToCursor(point.x(), QTextLine::CursorBetweenCharacters);
    // Past the end of a wrapped line is after its trailing space, which Qt leaves out.
    const int end = m.start + m.length;
    const double endX = line.cursorToX(end);
    if (end > offset && (_style.direction == Qt::RightToLeft ? point.x() <= endX : point.x() >= endX)) offset = end;
    // An offset at a wrap is marked upstream, so that caretRect draws the caret on the line that
    // was hit and not at the start of the next.
    const bool wrapsHere = i + 1 < int(_lines.size()) && offset >= m.start + m.length;
    return TextPosition{offset, wrapsHere ? TextAffinity::upstream : TextAffinity::downstream};
}

// Looks downstream, so an offset at a wrap gives the bounds of the line that starts there.
std::pair<int, int> Paragraph::lineBoundary(int offset) const {
    const int i = lineIndexAt(offset, TextAffinity::downstream);
    if (i < 0) return {0, 0};
    return {_lines[i].start, _lines[i].start + _lines[i].length};
}

QRectF Paragraph::paintBounds() const {
    double largest = pixelSizeOf(_style.font);
    for (const Run& run : _runs) largest = std::max(largest, run.fontSize);
    // Glyph ink may reach past the line boxes by about half a font size (swashes, accents).
    const double margin = std::min(largest, 4096.0) * 0.5 + 2;
    double left = 0, right = std::max(_width, _longestLine);
    for (const LineMetrics& m : _lines) {
        left = std::min(left, m.left);
        right = std::max(right, m.left + m.width);
    }
    QRectF bounds = QRectF(left, 0, right - left, _height).adjusted(-margin, -margin, margin, margin);
    QRectF all = bounds;
    for (const Run& run : _runs)
        if (run.style.shadows)
            for (const TextShadow& shadow : *run.style.shadows) {
                // A Gaussian has almost faded out at three sigma; a sigma of 4 extends the bounds
                // by 13.
                const double reach = 3 * std::clamp(shadow.blurSigma, 0.0, 1000.0) + 1;
                all |= bounds.translated(sanePixels(shadow.offset.x()), sanePixels(shadow.offset.y()))
                           .adjusted(-reach, -reach, reach, reach);
            }
    return all;
}

void Paragraph::paintShadows(QPainter& painter, QPointF origin) const {
    for (const Run& run : _runs) {
        if (!run.style.shadows) continue;
        // Text cut off for the ellipsis casts no shadow.
        const int end = std::min(run.end, int(_shownText.size()));
        if (run.start >= end) continue;
        const QList<QGlyphRun> glyphs = _layout->glyphRuns(run.start, end - run.start);
        for (const TextShadow& shadow : *run.style.shadows) {
            const QPointF at = origin + QPointF(sanePixels(shadow.offset.x()), sanePixels(shadow.offset.y()));
            const QTransform device = painter.combinedTransform();
            // The square root of the determinant is the mean scale: at twice the size the
            // determinant is 4 and the scale 2, so a sigma of 3 becomes 6 device pixels.
            const double scale = std::sqrt(std::abs(device.determinant()));
            const double sigma = std::clamp(shadow.blurSigma, 0.0, 1000.0) * scale;
            if (kernels::gaussianRadius(sigma) == 0) {
                painter.setPen(toQColor(shadow.color));
                for (const QGlyphRun& glyph : glyphs) painter.drawGlyphRun(at, glyph);
                continue;
            }
            // A blurred shadow is drawn in device pixels, blurred, and placed back.
            QRectF local;
            for (const QGlyphRun& glyph : glyphs) local |= glyph.boundingRect().translated(at);
            const QRect area = device.mapRect(local).toAlignedRect().adjusted(-1, -1, 1, 1);
            // An oversized shadow is left out rather than allocated. The product is taken in 64
            // bits, as two int sides could overflow.
            if (area.isEmpty() || std::int64_t(area.width()) * area.height() > kernels::kMaxImagePixels / 4) continue;
            QImage ink = kernels::allocateImage(area.size(), QImage::Format_RGBA8888_Premultiplied);
            ink.fill(Qt::transparent);
            {
                // The inner scope ends this painter before the blur reads the image.
                QPainter inkPainter(&ink);
                inkPainter.setRenderHints(painter.renderHints());
                // Same transform as the target, then shifted so that the area's top left corner
                // lands on the image's origin.
                inkPainter.setTransform(device * QTransform::fromTranslate(-area.left(), -area.top()));
                inkPainter.setPen(toQColor(shadow.color));
                for (const QGlyphRun& glyph : glyphs) inkPainter.drawGlyphRun(at, glyph);
            }
            const kernels::BlurredImage blurred = kernels::gaussianBlur(ink, sigma, sigma, TileMode::decal);
            painter.save();
            // The image is already in device pixels, so the transform must not apply a second
            // time.
            painter.resetTransform();
            painter.drawImage(area.topLeft() + blurred.offset, blurred.image);
            painter.restore();
        }
    }
}

void Paragraph::paintDecorations(QPainter& painter, QPointF origin) const {
    for (const Run& run : _runs) {
        if (!run.style.decoration || run.style.decoration->kinds == 0) continue;
        const TextDecoration& decoration = *run.style.decoration;
        const QFontMetricsF metrics(run.font);
        // The font's own line width scaled by the decoration's factor, and at least 0.5 so that
        // thin lines stay visible.
        const double thickness = std::max(0.5, metrics.lineWidth() * std::clamp(decoration.thickness, 0.0, 100.0));
        QPen pen(toQColor(decoration.color.value_or(run.color())), thickness);
        pen.setCapStyle(Qt::FlatCap);
        if (decoration.style == TextDecorationStyle::dotted)
            pen.setStyle(Qt::DotLine);
        else if (decoration.style == TextDecorationStyle::dashed)
            pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        for (int i = 0; i < int(_lines.size()); ++i) {
            const LineMetrics& m = _lines[i];
            int s = std::max(run.start, m.start), e = std::min(run.end, m.start + m.length);
            while (e > s && _shownText.at(e - 1).isSpace())  // not under the spaces a line ends with
                --e;
            if (s >= e) continue;
            const QTextLine line = _layout->lineAt(i);
            // In right-to-left text the end of the range lies left of its start, so the two are
            // ordered here.
            const double x1 = origin.x() + std::min(line.cursorToX(s), line.cursorToX(e));
            const double x2 = origin.x() + std::max(line.cursorToX(s), line.cursorToX(e));
            const double baseline = origin.y() + m.baseline;
            std::vector<double> ys;
            if (decoration.has(TextDecorationKind::underline)) ys.push_back(baseline + metrics.underlinePos());
            // Lowered by half the thickness, so the upper edge of the line, not its middle, sits
            // at the ascent.
            if (decoration.has(TextDecorationKind::overline)) ys.push_back(baseline - metrics.ascent() + thickness / 2);
            if (decoration.has(TextDecorationKind::lineThrough)) ys.push_back(baseline - metrics.strikeOutPos());
            for (const double y : ys) {
                if (decoration.style == TextDecorationStyle::wavy) {
                    QPainterPath wave(QPointF(x1, y));
                    // Each hump is two thicknesses long and bends the opposite way to the one
                    // before: at thickness 2 that is a step of 4 with control points 3 above or
                    // below. The last hump is shortened to end at x2.
                    const double step = thickness * 2, amplitude = thickness * 1.5;
                    int k = 0;
                    for (double x = x1; x < x2; x += step, ++k)
                        wave.quadTo(QPointF(x + step / 2, y + (k % 2 ? amplitude : -amplitude)),
                                    QPointF(std::min(x + step, x2), y));
                    painter.drawPath(wave);
                    continue;
                }
                painter.drawLine(QPointF(x1, y), QPointF(x2, y));
                if (decoration.style == TextDecorationStyle::doubleLine)
                    painter.drawLine(QPointF(x1, y + 2 * thickness), QPointF(x2, y + 2 * thickness));
            }
        }
    }
}

void Paragraph::paint(QPainter& painter, QPointF origin) const {
    painter.save();
    if (_styled) paintShadows(painter, origin);
    // Set after the shadows, which change the pen. It colours plain text, while runs bring their
    // own foreground.
    painter.setPen(toQColor(_style.color));
    for (int i = 0; i < int(_lines.size()); ++i) _layout->lineAt(i).draw(&painter, origin);
    if (_styled) paintDecorations(painter, origin);
    painter.restore();
}

// Gives the single colour in which the whole paragraph can be drawn by paintOutlines, or nothing
// if any part rules that out: a rotated or skewed transform, mixed colours, a stroke or shader,
// shadows, decorations, small glyphs or colour fonts.
std::optional<std::uint32_t> Paragraph::outlineColor(const QTransform& device) const {
    if (_lines.empty() || device.type() > QTransform::TxScale) return std::nullopt;
    std::uint32_t color = _style.color;
    if (_styled) {
        if (_runs.empty()) return std::nullopt;
        color = _runs.front().color();
        for (const Run& run : _runs) {
            const TextStyle& s = run.style;
            const bool plain = !s.foreground || (s.foreground->style == PaintStyle::fill && !s.foreground->shader);
            const bool bare = (!s.shadows || s.shadows->empty()) && (!s.decoration || s.decoration->kinds == 0);
            if (!plain || !bare || run.color() != color) return std::nullopt;
        }
    }
    const double limit = cachedGlyphLimit() + 1;
    // Squares are compared to avoid a root. With the default limit, 65 squared is 4225: a 40 pixel
    // font at scale 2 gives 6400 and passes, at scale 1.5 it gives 3600 and does not.
    const double scaleSquared = std::abs(device.determinant());
    for (int i = 0; i < int(_lines.size()); ++i)
        for (const QGlyphRun& run : _layout->lineAt(i).glyphRuns()) {
            // Asked of each glyph run, since Qt may substitute another font for characters the
            // chosen one lacks.
            const QRawFont font = run.rawFont();
            if (font.pixelSize() * font.pixelSize() * scaleSquared <= limit * limit || hasColorGlyphs(font))
                return std::nullopt;
        }
    return color;
}

// Sets no pen, so the glyphs take the painter's current one and the caller must set the colour
// first. Shadows and decorations are not drawn here.
void Paragraph::paintOutlines(QPainter& painter, QPointF origin) const {
    for (int i = 0; i < int(_lines.size()); ++i)
        for (const QGlyphRun& run : _layout->lineAt(i).glyphRuns()) painter.drawGlyphRun(origin, run);
}

}  // namespace vd
