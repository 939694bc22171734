#include "core/geometry/vector_path.h"

#include "core/geometry/geometry_hash.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

struct CubicPiece {
    QPointF p0, p1, p2, p3;
};

CubicPiece segmentBetween(const PathAnchor& a, const PathAnchor& b) {
    return {a.point, a.outHandle.value_or(a.point), b.inHandle.value_or(b.point), b.point};
}

template <typename Visit>
void forEachSegment(const VectorPath& path, Visit visit) {
    const auto& anchors = path.anchors;
    for (size_t i = 1; i < anchors.size(); ++i) visit(segmentBetween(anchors[i - 1], anchors[i]));
    if (path.closed && anchors.size() >= 3) visit(segmentBetween(anchors.back(), anchors.front()));
}

struct Roots {
    std::array<double, 2> values{};
    int count = 0;

    void keep(double t) {
        if (t > 0 && t < 1) values[count++] = t;
    }
};

// Parameters in (0, 1) where one coordinate of the cubic has a zero derivative.
Roots extremaOf(double p0, double p1, double p2, double p3) {
    constexpr double kEpsilon = 1e-9;
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    Roots roots;
    if (std::abs(a) < kEpsilon) {
        if (std::abs(b) > kEpsilon) roots.keep(-c / b);
        return roots;
    }
    const double d = b * b - 4 * a * c;
    if (d < 0) return roots;
    roots.keep((-b + std::sqrt(d)) / (2 * a));
    roots.keep((-b - std::sqrt(d)) / (2 * a));
    return roots;
}

QPointF cubicAt(const CubicPiece& s, double t) {
    const double u = 1 - t;
    return u * u * u * s.p0 + 3 * u * u * t * s.p1 + 3 * u * t * t * s.p2 + t * t * t * s.p3;
}

struct Extent {
    double left, top, right, bottom;

    void include(QPointF p) {
        if (p.x() < left) left = p.x();
        if (p.x() > right) right = p.x();
        if (p.y() < top) top = p.y();
        if (p.y() > bottom) bottom = p.y();
    }
};

}  // namespace

VectorPath VectorPath::copyWith(std::optional<std::vector<PathAnchor>> newAnchors,
                                std::optional<bool> newClosed) const {
    return VectorPath{newAnchors ? std::move(*newAnchors) : anchors, newClosed.value_or(closed)};
}

size_t VectorPath::hash() const {
    size_t h = closed ? 1 : 0;
    for (const PathAnchor& anchor : anchors) h = hashCombine(h, anchor.hash());
    return h;
}

Json VectorPath::toJson() const {
    Json list = Json::array();
    for (const PathAnchor& anchor : anchors) list.push_back(anchor.toJson());
    Json json = Json::object();
    json["anchors"] = std::move(list);
    json["closed"] = closed;
    return json;
}

VectorPath VectorPath::fromJson(const Json& json) {
    if (!json.is_object()) throw std::invalid_argument("VectorPath: a path must be a map");
    std::vector<PathAnchor> anchors;
    if (const auto it = json.find("anchors"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) throw std::invalid_argument("VectorPath: \"anchors\" must be a list");
        if (it->size() > kMaxAnchors)
            throw std::invalid_argument("VectorPath: a path of " + std::to_string(it->size()) +
                                        " anchors is more than the " + std::to_string(kMaxAnchors) + " read");
        anchors.reserve(it->size());
        for (const Json& anchor : *it) anchors.push_back(PathAnchor::fromJson(anchor));
    }
    bool closed = false;
    if (const auto it = json.find("closed"); it != json.end() && !it->is_null()) {
        if (!it->is_boolean()) throw std::invalid_argument("VectorPath: \"closed\" must be a boolean");
        closed = it->get<bool>();
    }
    return VectorPath{std::move(anchors), closed};
}

QPainterPath VectorPath::toUiPath() const {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    if (anchors.empty()) return path;
    path.moveTo(anchors.front().point);
    forEachSegment(*this, [&](const CubicPiece& s) { path.cubicTo(s.p1, s.p2, s.p3); });
    if (closed && anchors.size() >= 3) path.closeSubpath();
    return path;
}

QRectF VectorPath::tightBounds() const {
    if (anchors.empty()) return QRectF(0, 0, 0, 0);
    const QPointF first = anchors.front().point;
    Extent extent{first.x(), first.y(), first.x(), first.y()};
    for (const PathAnchor& anchor : anchors) extent.include(anchor.point);
    forEachSegment(*this, [&](const CubicPiece& s) {
        for (const Roots& roots :
             {extremaOf(s.p0.x(), s.p1.x(), s.p2.x(), s.p3.x()), extremaOf(s.p0.y(), s.p1.y(), s.p2.y(), s.p3.y())}) {
            for (int i = 0; i < roots.count; ++i) extent.include(cubicAt(s, roots.values[i]));
        }
    });
    return QRectF(QPointF(extent.left, extent.top), QPointF(extent.right, extent.bottom));
}

}  // namespace vd
