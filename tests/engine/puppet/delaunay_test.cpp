// The triangulation under puppet meshes: resampling, small cases, and SciPy's Delaunay as peer.
#include "engine/puppet/puppet_delaunay.h"

#include "support/python_runner.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>

namespace vd {
namespace {

// Gives twice the signed area, and t is the index of the triangle's first corner in the flat
// triangles list, so it steps by 3. For (0, 0), (10, 0), (10, 10) the result is 100, and swapping
// two corners makes it -100.
double signedArea(const DelaunayResult& r, std::size_t t) {
    const auto p = [&](int k) { return QPointF(r.points[std::size_t(r.triangles[t + std::size_t(k)]) * 2],
                                               r.points[std::size_t(r.triangles[t + std::size_t(k)]) * 2 + 1]); };
    const QPointF a = p(0), b = p(1), c = p(2);
    return (b.x() - a.x()) * (c.y() - a.y()) - (b.y() - a.y()) * (c.x() - a.x());
}

TEST(Delaunay, ResamplingAndSmallCases) {
    // The ring is closed, so its single segment is walked there and back. 10 / 3 is rounded up to
    // 4 pieces of 2.5, which keeps each step within the spacing.
    const std::vector<QPointF> edge = resampleRing({{0, 0}, {10, 0}}, 3);
    ASSERT_EQ(edge.size(), 8u);  // 0, 2.5, 5, 7.5, 10, then three on the way back
    EXPECT_EQ(edge[1], QPointF(2.5, 0));
    EXPECT_EQ(edge[2], QPointF(5, 0));
    EXPECT_EQ(edge[3], QPointF(7.5, 0));
    // A side exactly as long as the spacing is not split.
    EXPECT_EQ(resampleRing({{0, 0}, {3, 0}}, 3).size(), 2u);

    // The four corners lie on one circle, so either diagonal is a valid answer; only the count and
    // the winding are checked.
    const auto square = delaunay({0, 0, 10, 0, 10, 10, 0, 10}, 1e-6);
    ASSERT_TRUE(square);
    ASSERT_EQ(square->triangles.size(), 6u);
    for (std::size_t t = 0; t < 6; t += 3) EXPECT_GT(signedArea(*square, t), 0);

    // Points on one line span no triangle, so there is no result.
    EXPECT_FALSE(delaunay({0, 0, 1, 1, 2, 2, 3, 3}, 1e-6));
    EXPECT_FALSE(delaunay({0, 0, 1e-9, 0, 5, 5}, 1e-6));  // two snap together: two points left
    const auto skipped = delaunay({0, 0, INFINITY, 0, 4, 0, 0, 4}, 1e-6);
    ASSERT_TRUE(skipped);
    // The infinite point is left out, so three points remain as six coordinates. Triangle indices
    // refer to this reduced list, not to the input.
    EXPECT_EQ(skipped->points.size(), 6u);
}

// SciPy's triangles (as sorted vertex triples) for the points.
std::set<std::array<int, 3>> scipyTriangles(const std::vector<double>& xy) {
    QString points;
    // Seventeen significant digits carry a double through text unchanged, so SciPy works on
    // exactly the same points.
    for (std::size_t i = 0; i < xy.size(); i += 2) points += QString("[%1,%2],").arg(xy[i], 0, 'g', 17).arg(xy[i + 1], 0, 'g', 17);
    const QString script = QStringLiteral(
        "from scipy.spatial import Delaunay\n"
        "for s in Delaunay([%1]).simplices: print(*sorted(int(v) for v in s))\n").arg(points);
    std::set<std::array<int, 3>> out;
    for (const QByteArray& line : QByteArray::fromStdString(test::runPython(script.toStdString())).split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // Skips the empty piece after the last newline.
        if (parts.size() == 3) out.insert({parts[0].toInt(), parts[1].toInt(), parts[2].toInt()});
    }
    return out;
}

TEST(Delaunay, RandomPointsMatchSciPyAwayFromTheHullAndEveryCircumcircleIsEmpty) {
    // The seed fixes the generator's sequence, but the distribution may turn it into other points
    // under another standard library.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(0, 100);
    std::vector<double> xy;
    for (int i = 0; i < 400; ++i) xy.insert(xy.end(), {coordinate(random), coordinate(random)});
    const auto ours = delaunay(xy, 1e-9);
    ASSERT_TRUE(ours);
    // The indices are used below to look up xy and to compare with SciPy's, so both lists must
    // have the same points in the same order.
    ASSERT_EQ(ours->points, xy);  // nothing snapped away

    std::set<std::array<int, 3>> mine;
    for (std::size_t t = 0; t < ours->triangles.size(); t += 3) {
        EXPECT_GT(signedArea(*ours, t), 0);
        std::array<int, 3> tri{ours->triangles[t], ours->triangles[t + 1], ours->triangles[t + 2]};
        const auto p = [&](int v) { return QPointF(xy[std::size_t(v) * 2], xy[std::size_t(v) * 2 + 1]); };
        // Empty circumcircle: no other point strictly inside.
        const QPointF a = p(tri[0]), b = p(tri[1]), c = p(tri[2]);
        // This is four times the signed area and the divisor for the centre, so a triangle without
        // area would give no usable circle.
        const double d = 2 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
        const double sa = a.x() * a.x() + a.y() * a.y(), sb = b.x() * b.x() + b.y() * b.y(), sc = c.x() * c.x() + c.y() * c.y();
        const QPointF centre(((b.y() - c.y()) * sa + (c.y() - a.y()) * sb + (a.y() - b.y()) * sc) / d,
                             (sa * (c.x() - b.x()) + sb * (a.x() - c.x()) + sc * (b.x() - a.x())) / d);
        const double r2 = std::pow(a.x() - centre.x(), 2) + std::pow(a.y() - centre.y(), 2);
        for (int v = 0; v < 400; ++v) {
            if (v == tri[0] || v == tri[1] || v == tri[2]) continue;
            // The slack of 1e-9 lets through points that rounding puts just inside the circle.
            EXPECT_GE(std::pow(p(v).x() - centre.x(), 2) + std::pow(p(v).y() - centre.y(), 2), r2 * (1 - 1e-9));
        }
        // Sorted like SciPy's triples, so the first corner and the winding do not matter to the
        // comparison.
        std::ranges::sort(tri);
        mine.insert(tri);
    }
    const std::set<std::array<int, 3>> theirs = scipyTriangles(xy);
    ASSERT_FALSE(theirs.empty()) << "SciPy answered nothing";
    // Away from the hull (where the large enclosing triangle may leave slivers out) they agree.
    const auto interior = [&](const std::array<int, 3>& tri) {
        return std::ranges::all_of(tri, [&](int v) {
            const double x = xy[std::size_t(v) * 2], y = xy[std::size_t(v) * 2 + 1];
            return x > 10 && x < 90 && y > 10 && y < 90;
        });
    };
    int compared = 0;
    for (const auto& tri : theirs)
        if (interior(tri)) {
            ++compared;
            EXPECT_TRUE(mine.contains(tri)) << tri[0] << " " << tri[1] << " " << tri[2];
        }
    // Guards against a comparison that passes because hardly any triangle was interior.
    EXPECT_GT(compared, 300);
}

}  // namespace
}  // namespace vd
