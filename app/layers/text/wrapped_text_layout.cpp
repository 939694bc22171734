/*
 * Fills the box from top to bottom in bands one line high. For each band freeSlots finds the
 * openings between the obstacles; if there are none, nextY picks a lower position to try,
 * otherwise firstLine measures how much text fits into each opening from left to right. The text
 * position and the height y move on together, and each placed piece becomes one line of the
 * result. Measuring goes through the same span builder and painter settings that the caller chose,
 * so the breaks follow the styled text.
 */
#include "layers/text/wrapped_text_layout.h"

#include "layers/text/text_painter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vd {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Below this depth obstacles no longer count: a layout always ends.
constexpr double kObstacleDepth = 100000;
// The number of characters that firstLine lays out at first, so that a long paragraph is not
// shaped whole for each of its lines.
constexpr qsizetype kChunk = 400;

struct Offsets {
    double top, left, bottom, right;
};

Offsets offsetsOf(const WrapObstacle& obstacle) {
    const auto o = obstacle.wrap.resolvedOffsets();
    return {o[0], o[1], o[2], o[3]};
}

// The horizontal extent of the polygons between the lines y = lo and y = hi.
std::optional<std::pair<double, double>> bandExtent(const std::vector<QPolygonF>& polygons, double lo, double hi) {
    // Starting inverted makes "nothing counted" visible at the end as least > most.
    double least = kInf, most = -kInf;
    const auto count = [&](double x) {
        least = std::min(least, x);
        most = std::max(most, x);
    };
    for (const QPolygonF& polygon : polygons) {
        // Each edge runs from p to the next point, and the modulo closes the polygon. Points
        // strictly inside the band count, and so do the places where an edge crosses one of its
        // two lines: from (0, 0) to (10, 20) the line y = 5 is met at x = 0 + 5 * 10 / 20 = 2.5.
        // The product is negative just when the ends lie on opposite sides, which also keeps the
        // divisor from being zero.
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            const QPointF p = polygon[i], q = polygon[(i + 1) % polygon.size()];
            if (lo < p.y() && p.y() < hi) count(p.x());
            for (const double y0 : {lo, hi})
                if ((p.y() - y0) * (q.y() - y0) < 0) count(p.x() + (y0 - p.y()) * (q.x() - p.x()) / (q.y() - p.y()));
        }
    }
    if (least > most) return std::nullopt;
    return std::pair(least, most);
}

// Where to try again after a band without a slot: the nearest lower edge, offset included, of the
// obstacles that touch the band. With y = 0, an advance of 20 and an edge at 55, a contour
// obstacle gives 10 and other modes give 55.
double nextY(const std::vector<WrapObstacle>& obstacles, double y, double advance) {
    double next = kInf;
    for (const WrapObstacle& obstacle : obstacles) {
        const Offsets e = offsetsOf(obstacle);
        const QRectF& b = obstacle.bounds;
        if (!(b.top() - e.top < y + advance && b.bottom() + e.bottom > y)) continue;
        double candidate = b.bottom() + e.bottom;
        // A contour may open up before its bottom.
        if (obstacle.wrap.mode == TextWrapMode::contour) candidate = std::min(candidate, y + advance / 2);
        next = std::min(next, candidate);
    }
    // The result must be greater than y or the caller would loop for ever; the step of at least 1
    // covers an advance of zero.
    return std::isfinite(next) && next > y ? next : y + std::max(advance, 1.0);
}

struct Measured {
    qsizetype end;  // one past the first line's last character
    std::optional<double> height;
};

// Where the first line of [start, paragraphEnd) ends in a slot of the width.
Measured firstLine(const SpanBuilder& spans, TextAlign align, LineBehaviour behaviour, qsizetype start,
                   qsizetype paragraphEnd, double width) {
    // If the line ends before the chunk does, the break is real. If it reaches the chunk's end,
    // more text might still fit, so the chunk doubles: a line that fills a paragraph of 1000
    // characters is tried with 400, 800 and then 1000. Reaching the paragraph's end always stops
    // the loop.
    for (qsizetype chunk = kChunk;; chunk *= 2) {
        const qsizetype end = std::min(paragraphEnd, start + chunk);
        const Paragraph painter = laidOutPainter(spans(start, end), align, behaviour, width, width);
        Measured measured{end, std::nullopt};
        if (painter.lineCount() > 0) {
            measured.end = start + painter.lineBoundary(0).second;
            measured.height = painter.lines().front().height;
        }
        if (measured.end < end || end == paragraphEnd) return measured;
    }
}

}  // namespace

// Collects one blocked interval per obstacle that meets the band, then sweeps them from the left
// and keeps the gaps. With a width of 300, a minSlot of 24 and (100, 150) and (120, 200) blocked,
// the slots are (0, 100) and (200, 300).
std::vector<std::pair<double, double>> freeSlots(const std::vector<WrapObstacle>& obstacles, double top,
                                                 double bottom, double minSlot, double width) {
    std::vector<std::pair<double, double>> blocked;
    for (const WrapObstacle& obstacle : obstacles) {
        const Offsets e = offsetsOf(obstacle);
        // The offsets grow the band in place of the polygon, hence the swap: an obstacle above the
        // band reaches into it with its bottom offset, one below it with its top offset.
        const auto extent = bandExtent(obstacle.polygons, top - e.bottom, bottom + e.top);
        if (!extent) continue;
        if (obstacle.wrap.mode == TextWrapMode::jumpObject) {
            blocked.emplace_back(-kInf, kInf);
            continue;
        }
        // An infinite end closes the whole side on which no text may stand. For the largest side,
        // lo is the room on the left and width - hi the room on the right.
        const double lo = extent->first - e.left, hi = extent->second + e.right;
        switch (obstacle.wrap.side) {
            case TextWrapSide::both: blocked.emplace_back(lo, hi); break;
            case TextWrapSide::left: blocked.emplace_back(lo, kInf); break;
            case TextWrapSide::right: blocked.emplace_back(-kInf, hi); break;
            case TextWrapSide::largest:
                // On a tie the text stays on the left.
                blocked.emplace_back(lo >= width - hi ? std::pair(lo, kInf) : std::pair(-kInf, hi));
                break;
        }
    }
    // The sweep needs the intervals sorted by left end; the cursor then holds the furthest right
    // end so far, so overlapping intervals merge.
    std::ranges::sort(blocked, {}, &std::pair<double, double>::first);
    std::vector<std::pair<double, double>> openings;
    double cursor = 0;
    for (const auto& [a, b] : blocked) {
        if (a > cursor) {
            const double x = std::min(a, width);
            if (x - cursor >= minSlot) openings.emplace_back(cursor, x);
        }
        cursor = std::max(cursor, b);
        if (cursor >= width) break;
    }
    if (width - cursor >= minSlot) openings.emplace_back(cursor, width);
    return openings;
}

// Positions are offsets into the whole text: j starts a band, k runs through its slots, and end is
// the newline or the end of the text that closes the paragraph.
WrappedTextLayout computeWrappedLayout(const QString& text, const std::vector<WrapObstacle>& obstacles,
                                       const SpanBuilder& spans, TextAlign align, double fontSize, double width) {
    const qsizetype n = text.size();
    // Capped at the width, so that a box narrower than 1.5 font sizes still has a slot where
    // nothing blocks it.
    const double minSlot = std::min(1.5 * fontSize, width);
    const auto advanceOf = [&](LineBehaviour behaviour) {
        // One character is enough to learn a line's height; for empty text the height of the empty
        // paragraph serves.
        const Paragraph painter = laidOutPainter(spans(0, std::min<qsizetype>(n, 1)), align, behaviour, width, width);
        return painter.lineCount() > 0 ? painter.lines().front().height : painter.height();
    };
    const double advFirst = advanceOf(LineBehaviour::firstLine), advLater = advanceOf(LineBehaviour::laterLine);
    WrappedTextLayout layout;
    double y = 0;
    int bands = 0;
    qsizetype j = 0;
    while (j < n) {
        qsizetype end = text.indexOf(QChar('\n'), j);
        if (end < 0) end = n;
        const bool first = bands == 0;
        const double advance = first ? advFirst : advLater;
        const auto openings = y > kObstacleDepth ? std::vector<std::pair<double, double>>{{0, width}}
                                              : freeSlots(obstacles, y, y + advance, minSlot, width);
        if (openings.empty()) {
            // A skipped band does not count in bands, so the first-line behaviour waits for the
            // first band that takes text.
            y = nextY(obstacles, y, advance);
            continue;
        }
        ++bands;
        // An empty paragraph takes a line without characters in the first slot, then steps over
        // its newline.
        if (end == j) {
            layout.lines.push_back(WrappedLine{{j, j}, {openings.front().first, y}, width - openings.front().first, advance,
                                               first, true});
            y += advance;
            j += 1;
            continue;
        }
        qsizetype k = j;
        double tallest = 0;
        const LineBehaviour behaviour = first ? LineBehaviour::firstLine : LineBehaviour::laterLine;
        for (const auto& [s0, s1] : openings) {
            if (k >= end) break;
            const double w = s1 - s0;
            const Measured measured = firstLine(spans, align, behaviour, k, end, w);
            qsizetype v = measured.end;
            // When nothing fits, one character is placed anyway, or two for a surrogate pair that
            // must not be split. Without this k would stand still.
            if (v <= k) v = k + (text.at(k).isHighSurrogate() && k + 1 < n ? 2 : 1);
            const double h = measured.height.value_or(advance);
            layout.lines.push_back(WrappedLine{{k, v}, {s0, y}, w, h, first, v >= end});
            tallest = std::max(tallest, h);
            // Spaces still ahead after the break belong to no line, so the next slot does not
            // start with them and line ranges can leave gaps.
            k = v;
            while (k < end && text.at(k) == QChar(' ')) ++k;
        }
        // Slots side by side can hold different font sizes, so the tallest sets the step down.
        y += tallest > 0 ? tallest : advance;
        // The newline is skipped once the paragraph is used up: in "ab\ncd" k stops at 2 and j
        // becomes 3. Otherwise the next band goes on from k.
        j = k + (k >= end && k < n ? 1 : 0);
    }
    // The loop ends at n, so the empty line after a final newline has to be added here; for "a\n"
    // it is [2, 2).
    if (n > 0 && text.endsWith(QChar('\n')))
        layout.lines.push_back(WrappedLine{{n, n}, {0, y}, width, bands > 0 ? advLater : advFirst, bands == 0, true});
    double height = n == 0 ? advFirst : 0;
    for (const WrappedLine& line : layout.lines) height = std::max(height, line.origin.y() + line.height);
    layout.height = height;
    return layout;
}

}  // namespace vd
