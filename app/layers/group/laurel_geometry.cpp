/*
 * Builds the outlines of two mirrored leafy branches that flank the text inside a group. A
 * recursive walk first unites the boxes of the visible text; that box and the wreath settings then
 * form the key of a process-wide memo. On a miss the left branch is drawn in unit space, scaled
 * and placed beside the box, and mirrored for the right. A mutex guards the memo, but the drawing
 * runs outside it, so two threads may build the same pair and the first one stored is what both
 * receive.
 */
#include "layers/group/laurel_geometry.h"

#include "framework/values/hash_combine.h"
#include "layers/group/group_layer.h"
#include "layers/text/text_layer.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace vd {
namespace laurel {

struct LeafShape {
    double length, swell, width;
};

// Leaves shrink as pairs are added, so they still fit a stem of fixed height. With 7 pairs x is
// 1.9 / 8.5, about 0.224, which makes a classic leaf about 0.224 long and 0.094 wide.
LeafShape leafShape(const LaurelSpec& spec) {
    const double x = 1.9 / (spec.leafPairs + 1.5);
    switch (spec.style) {
        case LaurelStyle::slim: return {1.2 * x, 0.5, 0.26 * x};
        case LaurelStyle::olive: return {0.82 * x, 0.85, 0.56 * x};
        case LaurelStyle::classic: break;
    }
    return {x, 0.55, 0.42 * x};
}

// A quarter turn that keeps the length, so a unit direction gives a unit normal.
QPointF perp(QPointF v) { return {-v.y(), v.x()}; }

QPointF rotated(QPointF v, double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    return {v.x() * c - v.y() * s, v.x() * s + v.y() * c};
}

// Every polygon goes in with one orientation, so overlapping leaves and the stem fill as one
// shape under the non-zero rule instead of cancelling.
void addPolygon(QPainterPath& path, std::vector<QPointF> points) {
    // Sums twice the signed area; its sign tells which way round the points run. The list must not
    // be empty, as front is read below.
    double area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const QPointF& a = points[i];
        const QPointF& b = points[(i + 1) % points.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    if (area < 0) std::reverse(points.begin(), points.end());
    path.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    path.closeSubpath();
}

// The direction must have length 1, or the leaf's length and width scale with it.
void addLeaf(QPainterPath& path, QPointF base, QPointF direction, double length, double width, double swell) {
    const QPointF across = perp(direction);
    std::vector<QPointF> one, other;
    for (int i = 0; i <= 10; ++i) {
        const double u = i / 10.0;
        const QPointF axis = base + direction * (u * length);
        // The sine closes the leaf at base and tip, and with u within 0 to 1 it is not negative,
        // so the fractional power stays real. Halfway along, a swell of 0.55 gives 0.8875 of the
        // half width.
        const double g = (width / 2) * std::pow(std::sin(std::numbers::pi * u), 0.8) * (swell * 0.5 * u + 0.75);
        one.push_back(axis + across * g);
        other.push_back(axis - across * g);
    }
    // Goes back down the other side to close the outline. Both sides meet at the tip, so the
    // second one's tip point is skipped: 11 points plus 10.
    one.insert(one.end(), other.rbegin() + 1, other.rend());
    addPolygon(path, std::move(one));
}

// The stem's quadratic curve, bowing outward by the wreath's curve.
struct Stem {
    QPointF p0, p1, p2;
    QPointF at(double t) const { return (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * p1 + t * t * p2; }
    QPointF tangent(double t) const {
        const QPointF d = 2 * (1 - t) * (p1 - p0) + 2 * t * (p2 - p1);
        const double l = std::hypot(d.x(), d.y());
        // A vanishing derivative gives a zero vector instead of a division by zero.
        return l > 0 ? d / l : QPointF();
    }
};

// The left branch in unit space: the stem from its foot at y 1 up to y 0, the whole branch left
// of x 0.
QPainterPath leftBranchUnit(const LaurelSpec& spec) {
    const LeafShape leaf = leafShape(spec);
    // Places the stem left of x 0 in proportion to the leaf length. For the default wreath this is
    // about -0.168, putting the foot at x -0.134, the control point at -0.663 and the top at
    // -0.101.
    const double v = -0.75 * leaf.length;
    const Stem stem{{0.8 * v, 1}, {v - 0.9 * spec.curve, 0.5}, {0.6 * v, 0}};
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    std::vector<QPointF> one, other;
    for (int i = 0; i <= 24; ++i) {
        const double t = (i / 24.0) * 0.97;
        // Half the stem's thickness, which tapers from 0.022 at the foot to about 0.009 at the
        // last point.
        const double half = (1 - 0.6 * t) * 0.022 / 2;
        const QPointF n = perp(stem.tangent(t));
        one.push_back(stem.at(t) + n * half);
        other.push_back(stem.at(t) - n * half);
    }
    one.insert(one.end(), other.rbegin(), other.rend());
    addPolygon(path, std::move(one));
    const int n = spec.leafPairs;
    for (int i = 0; i < n; ++i) {
        // Spreads the pairs from 0.06 to 0.92 along the stem, leaving the end for the single tip
        // leaf. The fourth of 7 pairs sits at 0.49, where leaves are scaled to about 0.81.
        const double t = 0.06 + 0.86 * i / std::max(n - 1, 1);
        const double s = 1 - 0.38 * t;
        for (int j : {-1, 1})
            addLeaf(path, stem.at(t), rotated(stem.tangent(t), j * 0.72), leaf.length * s, leaf.width * s, leaf.swell);
    }
    addLeaf(path, stem.at(0.97), stem.tangent(0.97), leaf.length * 0.62, leaf.width * 0.62, leaf.swell);

    const QRectF before = path.boundingRect();
    double shiftY = 0;
    if (spec.tilt != 0) {
        // Turned about its own centre; a positive tilt leans the top away from the text.
        const double a = -spec.tilt * std::numbers::pi / 180;
        const QPointF c = before.center();
        const double cs = std::cos(a), sn = std::sin(a);
        path = QTransform(cs, sn, -sn, cs, c.x() - c.x() * cs + c.y() * sn, c.y() - c.x() * sn - c.y() * cs).map(path);
        // Turning changes the bounding box, so its vertical centre is brought back to where it
        // was.
        shiftY = before.center().y() - path.boundingRect().center().y();
    }
    // Moves the branch's rightmost point to x 0, so the gap applied later is measured from the
    // real edge, whatever the curve or tilt.
    path.translate(-path.boundingRect().right(), shiftY);
    return path;
}

// A hidden group hides all text below it. Transforms accumulate from the outside in, starting with
// identity, so the box is in the starting group's own coordinates and leaves out that group's
// transform.
void walkText(const std::vector<LayerPtr>& layers, const glm::dmat4& running, std::optional<QRectF>& ink) {
    for (const LayerPtr& layer : layers) {
        if (!layer->isVisible()) continue;
        const glm::dmat4 m = running * layer->common().transform;
        if (const auto* group = dynamic_cast<const GroupLayer*>(layer.get())) {
            walkText(group->children(), m, ink);
            continue;
        }
        const auto* text = dynamic_cast<const TextLayer*>(layer.get());
        if (!text || text->fields().content.trimmed().isEmpty()) continue;
        const QRectF box = GroupLayer::transformRect(m, text->common().bounds);
        // Written as a negated test so that a NaN size is skipped along with an empty box.
        if (!(box.width() > 0 && box.height() > 0)) continue;
        ink = ink ? QRectF(QPointF(std::min(ink->left(), box.left()), std::min(ink->top(), box.top())),
                           QPointF(std::max(ink->right(), box.right()), std::max(ink->bottom(), box.bottom())))
                  : box;
    }
}

// Compares the numbers exactly, so even a tiny change in the text box asks for new paths.
struct MemoKey {
    double x, y, w, h;
    LaurelSpec spec;
    bool operator==(const MemoKey& other) const = default;
};

struct MemoKeyHash {
    size_t operator()(const MemoKey& k) const {
        size_t h = k.spec.hash();
        for (double v : {k.x, k.y, k.w, k.h}) h = hashCombine(h, hashDouble(v));
        return h;
    }
};

struct Memo {
    std::mutex mutex;
    std::unordered_map<MemoKey, std::shared_ptr<const LaurelPaths>, MemoKeyHash> entries;
};

Memo& memo() {
    static Memo instance;
    return instance;
}

}  // namespace laurel

std::shared_ptr<const LaurelPaths> laurelPathsOf(const GroupLayer& group) {
    if (!group.fields().laurel) return nullptr;
    const std::optional<QRectF> ink = laurelTextInk(group);
    if (!ink) return nullptr;
    return laurelBranchPaths(*ink, *group.fields().laurel);
}

std::optional<QRectF> laurelTextInk(const GroupLayer& group) {
    std::optional<QRectF> ink;
    laurel::walkText(group.children(), glm::dmat4(1.0), ink);
    return ink;
}

std::shared_ptr<const LaurelPaths> laurelBranchPaths(const QRectF& ink, const LaurelSpec& spec) {
    laurel::Memo& memo = laurel::memo();
    const laurel::MemoKey key{ink.x(), ink.y(), ink.width(), ink.height(), spec};
    {
        const std::lock_guard lock(memo.mutex);
        if (const auto found = memo.entries.find(key); found != memo.entries.end()) return found->second;
    }
    const double h = ink.height();
    const double s = spec.heightScale * h;
    const QPointF c = ink.center();
    auto paths = std::make_shared<LaurelPaths>();
    // A box at (100, 50) sized 200 by 40 with default settings gives a scale of 50 and a gap of
    // 10: the left branch ends at x 90 and unit height spans y 45 to 95. Mirroring about the
    // centre x 200 starts the right branch at 310.
    paths->left = QTransform(s, 0, 0, s, ink.left() - spec.gap * h, c.y() - s / 2).map(laurel::leftBranchUnit(spec));
    paths->right = QTransform(-1, 0, 0, 1, 2 * c.x(), 0).map(paths->left);
    paths->bounds = paths->left.boundingRect().united(paths->right.boundingRect());
    const std::lock_guard lock(memo.mutex);
    // Clearing drops only the memo's own references; paths that callers still hold live on through
    // their shared pointers.
    if (memo.entries.size() > 64) memo.entries.clear();
    // If another thread stored this key meanwhile, try_emplace keeps that entry and it is
    // returned, so equal requests share one object.
    return memo.entries.try_emplace(key, std::move(paths)).first->second;
}

size_t laurelMemoSize() {
    laurel::Memo& memo = laurel::memo();
    const std::lock_guard lock(memo.mutex);
    return memo.entries.size();
}

}  // namespace vd
