/*
 * Turns an alpha channel into closed outlines in three stages. A bit mask of the inside pixels
 * picks out the cells the edge passes through; linkCell then places crossings on the sides of
 * those cells and links them in pairs; finally the links are walked into loops, which are
 * simplified and oriented. The scan must go through the rows in order, since a row of cells takes
 * over the crossings on the bottom sides of the row above. Everything outside the image counts as
 * transparent, so shapes touching the border still close.
 */
#include "engine/effects/stroke_contour/alpha_contour_trace.h"

#include "framework/async/worker_pool.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace vd {
namespace {

// Lies between two whole alpha values, so no pixel is ever exactly on the edge: 127 is outside,
// 128 inside.
constexpr double kThreshold = 127.5;
constexpr double kTolerance = 0.35;

// A point where the outline crosses the line between two adjacent pixel centres. That line is
// shared by two cells and each links it once, which gives the two neighbours; -1 marks a free
// place.
struct Crossing {
    QPointF point;
    std::int32_t neighbours[2] = {-1, -1};
};

// Borrows the bytes, so the array must outlive it. Coordinates off the image read as 0, which lets
// callers ask for corners at -1 or at the width and height.
class Alpha {
  public:
    Alpha(const QByteArray& rgba, int width, int height)
        : _bytes(reinterpret_cast<const std::uint8_t*>(rgba.constData())), _width(width), _height(height) {}
    int at(int x, int y) const {
        if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
        return _bytes[(std::int64_t(y) * _width + x) * 4 + 3];
    }
    // Bilinear between pixel centres, 0 outside.
    double sample(double x, double y) const {
        // Pixel centres lie at half coordinates: x 2.0 is grid position 1.5 and mixes pixels 1 and
        // 2 equally.
        const double gx = x - 0.5, gy = y - 0.5;
        const int x0 = int(std::floor(gx)), y0 = int(std::floor(gy));
        const double fx = gx - x0, fy = gy - y0;
        return at(x0, y0) * (1 - fx) * (1 - fy) + at(x0 + 1, y0) * fx * (1 - fy) + at(x0, y0 + 1) * (1 - fx) * fy +
               at(x0 + 1, y0 + 1) * fx * fy;
    }
    int width() const { return _width; }
    int height() const { return _height; }

  private:
    const std::uint8_t* _bytes;
    int _width, _height;
};

// The crossings and their links, with the edge keys of the two rows of cells a scan line touches.
class CrossingGraph {
  public:
    explicit CrossingGraph(const Alpha& alpha)
        : _alpha(alpha),
          _stride(std::int64_t(alpha.width()) + 2),
          _horizontalTop(std::size_t(_stride), -1),
          _horizontalBottom(std::size_t(_stride), -1),
          _vertical(std::size_t(_stride), -1) {}

    // Moves the scan to the cells of row y (their top edges were the previous row's bottom edges).
    void beginRow() {
        // The swap carries the crossings on the shared sides over, so both rows link to the same
        // points. The other two buffers must be emptied, or indices left from an earlier row would
        // be taken for crossings of this one.
        std::swap(_horizontalTop, _horizontalBottom);
        std::ranges::fill(_horizontalBottom, -1);
        std::ranges::fill(_vertical, -1);
    }
    // Edge keys: 2 V(x, y) for the edge leaving (x, y) rightwards, 2 V(x, y) + 1 downwards.
    std::int64_t key(int x, int y, bool down) const { return 2 * ((std::int64_t(y) + 1) * _stride + x + 1) + down; }
    std::int32_t top(int x, int y) { return crossing(key(x, y, false), x, y, false, _horizontalTop); }
    std::int32_t bottom(int x, int y) { return crossing(key(x, y + 1, false), x, y + 1, false, _horizontalBottom); }
    std::int32_t left(int x, int y) { return crossing(key(x, y, true), x, y, true, _vertical); }
    std::int32_t right(int x, int y) { return crossing(key(x + 1, y, true), x + 1, y, true, _vertical); }

    // The crossings are created first for the first argument, then for the second.
    template <typename First, typename Second>
    void link(First first, Second second) {
        // Two separate statements fix the order in which crossings are created; as arguments of
        // one call their order would be unspecified, and with it the numbering and the start of
        // each loop.
        const std::int32_t a = first();
        const std::int32_t b = second();
        add(a, b);
        add(b, a);
    }
    std::vector<Crossing>& crossings() { return _crossings; }

  private:
    // Finds the crossing of an edge or creates it on first use, so neighbouring cells share one
    // index. With width 10 the stride is 12: the downward edge at (3, 2) has key 81, vertex 40 and
    // slot 4, which is x + 1.
    std::int32_t crossing(std::int64_t key, int x, int y, bool down, std::vector<std::int32_t>& row) {
        // The key's column within its row: the vertex index modulo the stride.
        std::int32_t& slot = row[std::size_t((key / 2) % _stride)];
        if (slot >= 0) return slot;
        slot = std::int32_t(_crossings.size());
        _crossings.push_back(Crossing{pointOf(x, y, down)});
        return slot;
    }
    QPointF pointOf(int x, int y, bool down) const {
        const int a0 = _alpha.at(x, y);
        const int a1 = down ? _alpha.at(x, y + 1) : _alpha.at(x + 1, y);
        // Places the crossing where alpha would pass the threshold on a straight ramp: from 100 to
        // 200, t is 0.275. The added halves move from pixel indices to pixel centres.
        const double t = a0 == a1 ? 0.5 : std::clamp((kThreshold - a0) / double(a1 - a0), 0.0, 1.0);
        return down ? QPointF(x + 0.5, y + 0.5 + t) : QPointF(x + 0.5 + t, y + 0.5);
    }
    // Fills the first free place. Links are held as indices, since the list may move in memory as
    // it grows.
    void add(std::int32_t from, std::int32_t to) {
        Crossing& c = _crossings[std::size_t(from)];
        if (c.neighbours[0] < 0)
            c.neighbours[0] = to;
        else
            c.neighbours[1] = to;
    }

    const Alpha& _alpha;
    std::int64_t _stride;
    std::vector<std::int32_t> _horizontalTop, _horizontalBottom, _vertical;
    std::vector<Crossing> _crossings;
};

// The inside test of every pixel as bits, column c at bit c + 1 of its row (bit 0 and the bits past
// the last column are outside), so the scan visits only the cells whose corners differ.
class InsideBits {
  public:
    InsideBits(const QByteArray& rgba, int width, int height)
        : _words((std::size_t(width) + 2 + 63) / 64), _height(height), _bits(_words * std::size_t(height), 0) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(rgba.constData());
        constexpr int kRowsPerJob = 64;
        // Each row starts at a word of its own, so jobs working on different rows never write the
        // same word.
        WorkerPool::shared().parallelFor((height + kRowsPerJob - 1) / kRowsPerJob, [&](int job) {
            for (int y = job * kRowsPerJob; y < std::min(height, (job + 1) * kRowsPerJob); ++y) {
                std::uint64_t* row = _bits.data() + _words * std::size_t(y);
                const std::uint8_t* alpha = bytes + std::int64_t(y) * width * 4 + 3;
                for (int x = 0; x < width; ++x)
                    if (alpha[4 * std::int64_t(x)] > kThreshold) row[std::size_t(x + 1) / 64] |= 1ull << ((x + 1) % 64);
            }
        });
    }

    // Calls visit(x) for every cell of row y (corners at rows y and y + 1) whose corners are not
    // all alike, left to right.
    template <typename Visit>
    void forEachMixedCell(int y, Visit&& visit) const {
        for (std::size_t w = 0; w < _words; ++w) {
            const std::uint64_t top = word(y, w), bottom = word(y + 1, w);
            // Shifting by one lines up each column with its right neighbour; the top bit comes
            // from the next word, or cells on a word boundary would be missed.
            const std::uint64_t topNext = (top >> 1) | (word(y, w + 1) << 63);
            const std::uint64_t bottomNext = (bottom >> 1) | (word(y + 1, w + 1) << 63);
            // A bit is set where one of the other three corners differs from the top left one. If
            // only column 0 of the lower row is inside, bits 0 and 1 are set, which are the cells
            // at x -1 and 0.
            std::uint64_t mixed = (top ^ topNext) | (top ^ bottom) | (top ^ bottomNext);
            while (mixed) {
                const int bit = std::countr_zero(mixed);
                // Clears the lowest set bit, so the loop runs once per mixed cell.
                mixed &= mixed - 1;
                // Bit b of word w is padded column 64 w + b, the cell whose left corner is x = that - 1.
                visit(int(64 * w) + bit - 1);
            }
        }
    }

  private:
    // Rows above and below the image and words past the end read as outside, which is what makes
    // the border cells at y = -1 and at the last row work.
    std::uint64_t word(int y, std::size_t w) const {
        if (y < 0 || y >= _height || w >= _words) return 0;
        return _bits[_words * std::size_t(y) + w];
    }

    std::size_t _words;
    int _height;
    std::vector<std::uint64_t> _bits;
};

// Joins the sides of one cell that the outline crosses. The index gives the corners 8, 4, 2 and 1
// clockwise from the top left: with only the top left inside it is 8, and the line runs from left
// to top. An index and its complement to 15 cross the same sides, so they share a case.
void linkCell(CrossingGraph& g, const Alpha& alpha, int x, int y) {
    const int tl = alpha.at(x, y), tr = alpha.at(x + 1, y), br = alpha.at(x + 1, y + 1), bl = alpha.at(x, y + 1);
    const int index = 8 * (tl > kThreshold) + 4 * (tr > kThreshold) + 2 * (br > kThreshold) + (bl > kThreshold);
    if (index == 0 || index == 15) return;
    const auto top = [&] { return g.top(x, y); };
    const auto bottom = [&] { return g.bottom(x, y); };
    const auto left = [&] { return g.left(x, y); };
    const auto right = [&] { return g.right(x, y); };
    // Decides the two cases with diagonal corners inside. For 5, with 255 at top right and bottom
    // left and 100 elsewhere, the mean is 177.5: the inside corners are joined and the lines cut
    // off the other two. With 0 elsewhere the mean is 127.5, not above the threshold, and they
    // stay apart.
    const bool centreInside = (tl + tr + br + bl) / 4.0 > kThreshold;
    switch (index) {
        case 1: case 14: g.link(left, bottom); break;
        case 2: case 13: g.link(bottom, right); break;
        case 3: case 12: g.link(left, right); break;
        case 4: case 11: g.link(top, right); break;
        case 6: case 9: g.link(top, bottom); break;
        case 7: case 8: g.link(left, top); break;
        case 5:
            if (centreInside) g.link(top, left), g.link(bottom, right);
            else g.link(top, right), g.link(left, bottom);
            break;
        case 10:
            if (centreInside) g.link(top, right), g.link(left, bottom);
            else g.link(left, top), g.link(bottom, right);
            break;
        default: break;
    }
}

double segmentDistance(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    if (length2 == 0) return std::hypot(p.x() - a.x(), p.y() - a.y());
    // The clamp measures to the segment and not to its endless line, so points beyond an end count
    // their distance to that end.
    const double t = std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0);
    const QPointF nearest = a + ab * t;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

// Douglas-Peucker with an explicit stack.
ContourLoop simplifyOpen(const ContourLoop& points) {
    if (points.size() < 3) return points;
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> stack{{0, points.size() - 1}};
    while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        // Starting from the tolerance means that only a point farther away than that sets the
        // split. Index 0 can stand for none, because the search starts at a + 1.
        double farthest = kTolerance;
        std::size_t at = 0;
        for (std::size_t i = a + 1; i < b; ++i)
            if (const double d = segmentDistance(points[i], points[a], points[b]); d > farthest) farthest = d, at = i;
        if (at == 0) continue;
        keep[at] = true;
        stack.emplace_back(a, at);
        stack.emplace_back(at, b);
    }
    ContourLoop out;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i]) out.push_back(points[i]);
    return out;
}

// Simplifies a ring as two open runs, split at point 0 and at the point farthest from it; both are
// always kept. With 8 points and the farthest at 5, the runs are 0 to 5 and 5, 6, 7, 0.
ContourLoop simplifyClosed(const ContourLoop& points) {
    if (points.size() < 4) return points;
    std::size_t far = 0;
    double best = -1;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF d = points[i] - points[0];
        if (const double d2 = QPointF::dotProduct(d, d); d2 > best) best = d2, far = i;
    }
    const ContourLoop first = simplifyOpen(ContourLoop(points.begin(), points.begin() + std::ptrdiff_t(far) + 1));
    ContourLoop back(points.begin() + std::ptrdiff_t(far), points.end());
    back.push_back(points.front());
    const ContourLoop second = simplifyOpen(back);
    ContourLoop out = first;
    // Leaves out both ends of the second run, which the first already holds.
    out.insert(out.end(), second.begin() + 1, second.end() - 1);
    return out;
}

double perimeter(const ContourLoop& points) {
    double total = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const QPointF d = points[(i + 1) % points.size()] - points[i];
        total += std::hypot(d.x(), d.y());
    }
    return total;
}

// Votes on which side of the loop is more opaque, from at most seven segments spread along it: 20
// points give step 3 and seven samples. Each compares alpha 0.75 pixel to either side of the
// segment's middle. A tie counts as yes and leaves the direction alone.
bool bodyOnNormalSide(const ContourLoop& points, const Alpha& alpha) {
    const std::size_t n = points.size();
    const std::size_t step = std::clamp<std::size_t>((n + 6) / 7, 1, n);
    int votes = 0;
    for (std::size_t i = 0; i < n; i += step) {
        const QPointF a = points[i], b = points[(i + 1) % n];
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        const double length = std::hypot(dx, dy);
        if (length == 0) continue;
        const QPointF mid = (a + b) / 2, side(dy * 0.75 / length, -dx * 0.75 / length);
        const double toward = alpha.sample(mid.x() + side.x(), mid.y() + side.y());
        const double away = alpha.sample(mid.x() - side.x(), mid.y() - side.y());
        votes += toward > away ? 1 : toward < away ? -1 : 0;
    }
    return votes >= 0;
}

}  // namespace

std::vector<ContourLoop> traceAlphaContours(const QByteArray& rgba, int width, int height) {
    if (width < 1 || height < 1) return {};
    if (rgba.size() != std::int64_t(width) * height * 4) throw std::invalid_argument("bytes do not match the size");
    const Alpha alpha(rgba, width, height);
    const InsideBits inside(rgba, width, height);
    CrossingGraph graph(alpha);
    // Starts one row above the image, so the top border of a shape in row 0 is found. The last row
    // of cells has its lower corners outside.
    for (int y = -1; y < height; ++y) {
        graph.beginRow();
        inside.forEachMixedCell(y, [&](int x) { linkCell(graph, alpha, x, y); });
    }
    std::vector<Crossing>& crossings = graph.crossings();
    std::vector<bool> visited(crossings.size(), false);
    std::vector<ContourLoop> loops;
    for (std::int32_t start = 0; start < std::int32_t(crossings.size()); ++start) {
        if (visited[std::size_t(start)]) continue;
        ContourLoop walked;
        std::int32_t previous = -1, current = start;
        while (true) {
            visited[std::size_t(current)] = true;
            const Crossing& c = crossings[std::size_t(current)];
            walked.push_back(c.point);
            // Goes on to the neighbour it did not come from; at the start, previous is -1 and the
            // first link is taken.
            const std::int32_t next = c.neighbours[0] != previous ? c.neighbours[0] : c.neighbours[1];
            if (next < 0 || next == start || visited[std::size_t(next)]) break;
            previous = current;
            current = next;
        }
        ContourLoop loop = simplifyClosed(walked);
        // Drops specks. A lone opaque pixel gives a diamond with a perimeter of about 2.83 and
        // stays; at alpha 128 its crossings almost coincide and simplify to two points.
        if (loop.size() < 3 || perimeter(loop) < 2) continue;
        if (!bodyOnNormalSide(loop, alpha)) std::ranges::reverse(loop);
        loops.push_back(std::move(loop));
    }
    return loops;
}

// The path keeps Qt's default odd-even fill, so a hole inside an outline stays empty whichever way
// it runs.
QPainterPath contoursToPath(const std::vector<ContourLoop>& loops) {
    QPainterPath path;
    for (const ContourLoop& loop : loops) {
        if (loop.size() < 3) continue;
        path.moveTo(loop.front());
        for (std::size_t i = 1; i < loop.size(); ++i) path.lineTo(loop[i]);
        path.closeSubpath();
    }
    return path;
}

}  // namespace vd
