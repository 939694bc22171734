/*
 * Grows a branch skeleton in its own units, with the trunk foot at the origin and up being
 * negative y, then fits it to the canvas and paints it. setupOf() clamps the values, grown() picks
 * between forking branches and conifer tiers, and plan() measures the result, chooses a scale,
 * hangs leaves on the twigs and sorts what is to be drawn. paint() just carries out that plan. One
 * random generator runs through the skeleton and then the leaves, so the order of draws decides
 * the picture: an extra draw shifts what follows it.
 */
#include "engine/generators/corner_art/arts/tree_art.h"

#include "framework/canvas/canvas.h"
#include "engine/generators/corner_art/arts/art_fields.h"
#include "engine/generators/noise/seeded_random.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vd {
namespace {

// Both enums follow the order in schema(): Field that of the fields, Shape that of the options of
// "shape".
enum Field : size_t { anchor, shape, levels, height, spread, trunkWidth, bend, leafAmount, leafSize, lean };
enum Shape : size_t { round, conical, weeping, bare };

constexpr double kPi = std::numbers::pi;

using Branch = TreeArt::Branch;

struct Twig {
    QPointF position;
    double angle;
};

struct GrownLeaf {
    QPointF position;
    double angle, light, variation;
};

// Holds a reference to the generator, which has to outlive it. Inside the struct, shape is the
// member and hides the Field enumerator of the same name.
struct Grower {
    SeededRandom& random;
    size_t shape;
    int L;
    double spreadF, bendF;
    std::vector<Branch> branches{};
    std::vector<Twig> twigs{};

    // Adds one branch and recurses, depth first, into 2 or 3 children until depth L. The clamp on
    // levels in setupOf() bounds the work: 6 levels give 63 to 364 branches, 8 levels at most
    // 3280.
    void grow(QPointF S, double theta, double length, double width, int depth) {
        const double droop = shape == weeping ? double(depth) / L * 0.5 : 0.0;
        const double r1 = random.nextDouble();
        const double side = std::cos(theta) >= 0 ? 1.0 : -1.0;
        const QPointF control = S + QPointF(std::cos(theta), std::sin(theta)) * length / 2;
        // The curve sets out along theta and ends along turned. For a weeping tree, side picks the
        // sign so that the droop bends the end towards the ground on either side, by up to 0.65
        // radians at the last level.
        const double turned = theta + bendF * (r1 - 0.5) * 0.9 + droop * side * 1.3;
        const QPointF end = control + QPointF(std::cos(turned), std::sin(turned)) * length / 2;
        branches.push_back({S, control, end, width, 0.66 * width});
        // The last two levels carry leaves, not just the tips.
        if (depth >= L - 1) twigs.push_back({end, turned});
        if (depth >= L) return;
        const int c = random.nextDouble() < 0.35 ? 3 : 2;
        for (int i = 0; i < c; ++i) {
            const double r3 = random.nextDouble(), r4 = random.nextDouble();
            // The bracket fans the children evenly: two get -1 and 1, three get -1, 0 and 1. c is
            // never 1, so the divisor is not zero. A child starts a little narrower than its
            // parent's end, which is 0.66 of width.
            grow(end, turned + (2.0 * i / (c - 1) - 1) * 0.75 * spreadF + 0.35 * (r3 - 0.5),
                 0.72 * length * (0.8 + 0.35 * r4), (c == 3 ? 0.78 : 0.86) * 0.66 * width, depth + 1);
        }
    }

    // Builds a straight trunk of 1000 units with tiers from 160 units up to the top, where the
    // branches have shrunk to 20 units. 6 levels give 14 tiers, 29 branches and 141 twigs.
    void growConifer(double w0, double lambda) {
        const QPointF up(std::sin(lambda), -std::cos(lambda));
        const QPointF top = up * 1000;
        branches.push_back({QPointF(0, 0), top / 2, top, w0, 0.15 * w0});
        const int tiers = 2 * L + 2;
        for (int i = 0; i < tiers; ++i) {
            const double e = double(i) / (2 * L + 1);
            const QPointF base = up * (160 + 840 * e);
            const double r1 = random.nextDouble();
            const double g = 0.2 * spreadF;
            const double len = (0.22 + g) * 1000 * (1 - e) * (0.85 + 0.3 * r1) + 20;
            const double droop = 0.18 * len, w = 0.35 * w0 * (1 - 0.7 * e), sag = 0.06 * len;
            for (const double side : {-1.0, 1.0}) {
                // -pi / 2 points up, so a branch leaves about 1.4 to 1.55 radians away from
                // upright, nearly level; droop then lowers its tip.
                const double a = side * (1.35 + g) - kPi / 2 + 0.15 * (random.nextDouble() - 0.5);
                const QPointF dir(std::cos(a), std::sin(a));
                const QPointF end = base + dir * len + QPointF(0, droop);
                branches.push_back({base, base + dir * len / 2, end, w, 0.3 * w});
                for (int j = 1; j <= 5; ++j) {
                    const double f = j / 5.0;
                    twigs.push_back({base * (1 - f) + end * f + QPointF(0, f * sag), a});
                }
            }
        }
        twigs.push_back({top, -kPi / 2});
    }
};

struct Setup {
    size_t shape;
    int L;
    double spreadF, bendF, tw, hF, lambda;
    bool leafy;
};

Setup setupOf(const ParamValues& a) {
    Setup s{};
    s.shape = art::choice(a, shape);
    s.L = static_cast<int>(std::clamp<int64_t>(art::integer(a, levels), 2, 8));
    s.spreadF = 0.25 + 0.75 * art::clamped(art::number(a, spread), 0, 1);
    s.bendF = art::clamped(art::number(a, bend), 0, 1);
    s.tw = art::clamped(art::number(a, trunkWidth), 0.002, 0.2);
    s.hF = art::clamped(art::number(a, height), 0.1, 1.0);
    s.lambda = 0.35 * art::clamped(art::number(a, lean), -1, 1);
    s.leafy = s.shape != bare && art::number(a, leafAmount) > 0;
    return s;
}

Grower grown(const Setup& s, SeededRandom& random) {
    Grower grower{random, s.shape, s.L, s.spreadF, s.bendF};
    // Dividing by hF offsets the later scaling to hF of the canvas height, so a lower tree does
    // not get a thinner trunk. The defaults give 1.1 * 35 / 0.85, about 45 units.
    const double w0 = 1.1 * s.tw * 1000 / s.hF;
    if (s.shape == conical)
        grower.growConifer(w0, s.lambda);
    else
        grower.grow(QPointF(0, 0), s.lambda - kPi / 2, 340, w0, 1);
    return grower;
}

int leavesPerTwig(const ParamValues& a) {
    // Runs from 2 leaves for the smallest amounts to 11 at 1; the default 0.7 gives 8.
    return static_cast<int>(std::lround(9 * art::clamped(art::number(a, leafAmount), 0, 1) + 2));
}

// Samples the quadratic at 11 points and moves each one sideways by half the local width. One side
// is walked forwards and the other backwards, so the outline closes as a band; the circle fills
// the notch where children leave the end at another angle.
void drawBranch(Canvas& canvas, const Branch& b, const Paint& paint) {
    std::vector<QPointF> left, right;
    for (int i = 0; i <= 10; ++i) {
        const double t = i / 10.0;
        const QPointF B = (1 - t) * (1 - t) * b.start + 2 * (1 - t) * t * b.control + t * t * b.end;
        const QPointF D = 2 * (1 - t) * (b.control - b.start) + 2 * t * (b.end - b.control);
        const double norm = std::hypot(D.x(), D.y());
        // Coinciding points give a zero derivative; the fixed direction avoids dividing by it.
        const QPointF normal = norm > 0 ? QPointF(-D.y(), D.x()) / norm : QPointF(1, 0);
        const double half = (b.startWidth + t * (b.endWidth - b.startWidth)) / 2;
        left.push_back(B + normal * half);
        right.push_back(B - normal * half);
    }
    QPainterPath outline;
    outline.moveTo(left.front());
    for (size_t i = 1; i < left.size(); ++i) outline.lineTo(left[i]);
    for (auto it = right.rbegin(); it != right.rend(); ++it) outline.lineTo(*it);
    outline.closeSubpath();
    canvas.drawPath(outline, paint);
    canvas.drawCircle(b.end, b.endWidth / 2, paint);
}

double lightOf(QPointF p, double top) {
    const double vertical = top < 0 ? art::clamped(p.y() / top, 0, 1) : 0.0;
    const double horizontal = art::clamped(0.5 - p.x() / (std::abs(top) + 1), 0, 1);
    return art::clamped(0.7 * vertical + 0.3 * horizontal, 0, 1);
}

// Mixes the four bytes separately; t has to lie within 0 to 1, or a byte could spill into its
// neighbour.
uint32_t blend(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

std::vector<GrownLeaf> makeLeaves(const Setup& s, const std::vector<Twig>& twigs, SeededRandom& random, int per, double a,
                             double J, double top) {
    std::vector<GrownLeaf> leaves;
    for (const Twig& twig : twigs) {
        if (s.shape == weeping) {
            const double strand = (6 * a + 3) * J * (0.6 + 0.6 * random.nextDouble());
            for (int k = 0; k < per; ++k) {
                const double r2 = random.nextDouble();
                // The leaves of one twig hang below it as an evenly spaced strand, with a small
                // sideways jitter.
                const QPointF p = twig.position + QPointF((r2 - 0.5) * 1.2 * J, double(k) / std::max(per - 1, 1) * strand);
                const double angle = kPi / 2 + 0.6 * (random.nextDouble() - 0.5);
                const double light = lightOf(p, top);
                leaves.push_back({p, angle, light, random.nextDouble()});
            }
            continue;
        }
        for (int k = 0; k < per; ++k) {
            const double r1 = random.nextDouble(), r2 = random.nextDouble();
            // The square root spreads the leaves evenly over the disc; without it they would crowd
            // around the twig.
            const double radius = std::sqrt(r1) * (s.shape == round ? 2.4 : 1.3) * J;
            const QPointF p = twig.position + radius * QPointF(std::cos(2 * kPi * r2), std::sin(2 * kPi * r2));
            const double r3 = random.nextDouble();
            // Half a turn covers all directions of an oval. Otherwise the leaf stays within 0.6
            // radians of its twig.
            const double angle = s.shape == round ? kPi * r3 : twig.angle + 1.2 * (r3 - 0.5);
            const double light = lightOf(p, top);
            leaves.push_back({p, angle, light, random.nextDouble()});
        }
    }
    return leaves;
}

}  // namespace

const ParamsSchemaPtr& TreeArt::schema() const {
    static const ParamsSchemaPtr instance = ParamsSchema::make(
        "tree", {artAnchorField(ArtAnchor::center),
                 {"shape", ParamFieldKind::enumField, Json("round"), {"round", "conical", "weeping", "bare"}},
                 {"levels", ParamFieldKind::intField, Json(6)},
                 {"height", ParamFieldKind::doubleField, Json(0.85)},
                 {"spread", ParamFieldKind::doubleField, Json(0.5)},
                 {"trunkWidth", ParamFieldKind::doubleField, Json(0.035)},
                 {"bend", ParamFieldKind::doubleField, Json(0.3)},
                 {"leafAmount", ParamFieldKind::doubleField, Json(0.7)},
                 {"leafSize", ParamFieldKind::doubleField, Json(0.022)},
                 {"lean", ParamFieldKind::doubleField, Json(0.0)}});
    return instance;
}

// Repeats the first steps of plan() with a fresh generator, so the counts match the tree painted
// for the same seed and values.
TreeArt::Growth TreeArt::growth(const ParamValues& a, int64_t seed) {
    SeededRandom random(art::seedOr(seed, kSeedForZero));
    const Setup s = setupOf(a);
    const Grower grower = grown(s, random);
    return {s.L, grower.branches.size(), grower.twigs.size(), s.leafy ? leavesPerTwig(a) : 0};
}

TreeArt::Plan TreeArt::plan(const ParamValues& a, QSizeF size, const ArtStyle& style, int64_t seed) {
    const double W = size.width(), H = size.height();
    // Written as a negation so that NaN sizes are caught too.
    if (!(W > 0 && H > 0)) return {};
    art::requireRamp(style, "tree");
    SeededRandom random(art::seedOr(seed, kSeedForZero));
    const double m = std::min(W, H);
    const double o = style.opacity;
    const uint32_t leafA = art::rampAt(style, 1), leafB = art::rampAt(style, 2);
    const Setup s = setupOf(a);
    Grower grower = grown(s, random);

    // Starts at the origin, so the trunk foot is included. A quadratic stays within the box of its
    // three points, so no curve has to be sampled.
    QRectF bounds(0, 0, 0, 0);
    for (const Branch& b : grower.branches)
        for (const QPointF& p : {b.start, b.control, b.end})
            bounds = QRectF(QPointF(std::min(bounds.left(), p.x()), std::min(bounds.top(), p.y())),
                            QPointF(std::max(bounds.right(), p.x()), std::max(bounds.bottom(), p.y())));
    const double target = s.hF * H;
    const double v = target / std::max(1.0, bounds.height());
    const double leafS = art::clamped(art::number(a, leafSize), 0.002, 0.2);
    // Room for leaves, in tree units. The final scale depends on this margin, so v, the scale of
    // the bare skeleton, serves for the conversion.
    const double A = s.leafy ? leafS * m * (s.shape == weeping ? 6 : 3) / v : 0.0;
    const double fitH = std::max(1.0, std::max(bounds.bottom(), 0.0) - bounds.top() + A);
    // The trunk foot stands in the middle, so the wider side counts, against 48% of the canvas
    // width.
    const double fitW = std::max(1.0, A + std::max(bounds.right(), -bounds.left()));
    const double scale = std::min(target / fitH, 0.48 * W / fitW);

    Plan plan;
    // Points are scaled first and then moved, which puts the trunk foot 2% of the height above the
    // bottom.
    plan.fit = QTransform::fromTranslate(W / 2, 0.98 * H).scale(scale, scale);
    plan.bark = applyOpacity(style.ramp[0], o);
    std::stable_sort(grower.branches.begin(), grower.branches.end(),
                     [](const Branch& x, const Branch& y) { return x.startWidth > y.startWidth; });
    plan.branches = std::move(grower.branches);
    if (!s.leafy) return plan;
    const double amount = art::clamped(art::number(a, leafAmount), 0, 1);
    // Leaf size in tree units, divided by the scale so that it keeps its pixel size for any tree:
    // 0.022 on a short side of 1000 is 22 px.
    const double J = leafS * m / scale;
    std::vector<GrownLeaf> leaves = makeLeaves(s, grower.twigs, random, leavesPerTwig(a), amount, J, bounds.top());
    std::stable_sort(leaves.begin(), leaves.end(), [](const GrownLeaf& x, const GrownLeaf& y) { return x.light < y.light; });
    const double K = s.shape == conical ? 3.2 : s.shape == weeping ? 2.4 : 1.7;
    for (const GrownLeaf& leaf : leaves) {
        const double t = art::clamped(0.75 * leaf.light + 0.25 * leaf.variation, 0, 1);
        // The same draw brightens towards leafB and enlarges, from 0.75 to 1.25 of J; K then
        // stretches the length.
        const double q = (0.75 + 0.5 * leaf.variation) * J;
        plan.leaves.push_back({leaf.position, leaf.angle, q * K, q, applyOpacity(blend(leafA, leafB, t), o)});
    }
    if (style.accentLine) {
        for (const Twig& twig : grower.twigs) plan.dots.push_back(twig.position);
        plan.dotRadius = 0.35 * J;
        plan.dotColor = applyOpacity(*style.accentLine, o);
    }
    return plan;
}

void TreeArt::paint(Canvas& canvas, QSizeF size, const ParamValues& a, const ArtStyle& style, int64_t seed) const {
    const Plan drawn = plan(a, size, style, seed);
    if (drawn.branches.empty()) return;
    const int saved = canvas.save();
    canvas.concat(drawn.fit);
    const Paint barkPaint = Paint::fill(drawn.bark);
    for (const Branch& b : drawn.branches) drawBranch(canvas, b, barkPaint);
    for (const Leaf& leaf : drawn.leaves) {
        // Each leaf turns about its own position, so its transform is undone before the next one.
        const int leafSaved = canvas.save();
        canvas.translate(leaf.position.x(), leaf.position.y());
        canvas.rotate(leaf.angle);
        canvas.drawOval(QRectF(-leaf.length / 2, -leaf.height / 2, leaf.length, leaf.height), Paint::fill(leaf.color));
        canvas.restoreToCount(leafSaved);
    }
    for (const QPointF& dot : drawn.dots) canvas.drawCircle(dot, drawn.dotRadius, Paint::fill(drawn.dotColor));
    canvas.restoreToCount(saved);
}

}  // namespace vd
