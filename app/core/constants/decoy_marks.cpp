/*
 * Builds each mark from fixed coordinates in the 100 x 100 box and returns it as a new path;
 * nothing is cached. The functions share one signature but ignore their ArtCtx, so a mark has the
 * same outline on every call. Marks made of several pieces start from art::windingPath and append
 * to it.
 */
#include "core/constants/decoy_marks.h"

#include "core/constants/art_shapes.h"
#include "core/geometry/path_shapes.h"

#include <numbers>

namespace vd::decoy_marks {
namespace {

constexpr double kPi = std::numbers::pi;

void addRect(QPainterPath& path, double left, double top, double right, double bottom, double radius) {
    addRoundedRect(path, QRectF(QPointF(left, top), QPointF(right, bottom)), radius);
}

}  // namespace

QPainterPath dot(const ArtCtx&) {
    return art::circle(24, {50, 50});
}
QPainterPath pill(const ArtCtx&) {
    // The radius 12 is half the height (62 - 38 = 24), so the short ends are full half circles.
    return art::rrect(22, 38, 78, 62, 12);
}

QPainterPath twoDiscs(const ArtCtx&) {
    QPainterPath path = art::windingPath();
    addCircle(path, {40, 50}, 18);
    addCircle(path, {62, 50}, 14);
    return path;
}

QPainterPath threeDots(const ArtCtx&) {
    QPainterPath path = art::windingPath();
    for (double x : {28.0, 50.0, 72.0}) addCircle(path, {x, 50}, 8);
    return path;
}

QPainterPath arcs(const ArtCtx&) {
    QPainterPath path = art::windingPath();
    const QPointF centre(30, 70);
    for (double radius : {14.0, 24.0, 34.0}) {
        // The move starts a new subpath at this arc's first point; without it, a line would join
        // one arc to the next.
        path.moveTo(pointOnCircle(centre, radius, -kPi / 2));
        appendArc(path, centre, radius, -kPi / 2, kPi / 2);
    }
    return path;
}

QPainterPath square(const ArtCtx&) {
    return art::rrect(28, 28, 72, 72, 10);
}

QPainterPath plus(const ArtCtx&) {
    QPainterPath path = art::windingPath();
    // The bars share the square from 44 to 56. QPainterPath fills odd-even by default, which would
    // leave a hole there, hence the winding path.
    addRect(path, 44, 24, 56, 76, 6);
    addRect(path, 24, 44, 76, 56, 6);
    return path;
}

QPainterPath corner(const ArtCtx&) {
    return art::polygon({{26, 26}, {74, 26}, {74, 40}, {40, 40}, {40, 74}, {26, 74}});
}

QPainterPath ring(const ArtCtx&) {
    return art::annulus({50, 50}, 27, 16);
}

QPainterPath bars(const ArtCtx&) {
    QPainterPath path = art::windingPath();
    constexpr double kHeights[] = {22, 38, 30, 46};
    // The bars stand on y = 74, 9 wide with gaps of 5: i = 0 spans x 24 to 33 with its top at 52,
    // i = 3 spans 66 to 75 with its top at 28.
    for (int i = 0; i < 4; ++i) addRect(path, 24 + 14.0 * i, 74 - kHeights[i], 33 + 14.0 * i, 74, 4.5);
    return path;
}

QPainterPath diamond(const ArtCtx&) {
    return art::polygon({{50, 22}, {78, 50}, {50, 78}, {22, 50}});
}

QPainterPath halfDisc(const ArtCtx&) {
    QPainterPath path = art::windingPath();
    const QPointF centre(50, 58);
    path.moveTo(pointOnCircle(centre, 28, kPi));
    appendArc(path, centre, 28, kPi, kPi);
    // Closing adds the straight edge between the two ends of the half turn.
    path.closeSubpath();
    return path;
}

QPainterPath wave(const ArtCtx&) {
    QPainterPath path = art::windingPath();
    path.moveTo(20, 56);
    for (int i = 0; i < 3; ++i) {
        const double x = 20 + 20.0 * i;
        path.quadTo(x + 5, 36, x + 10, 50);
        // The control points 36 and 64 mirror each other about y = 50, so neighbouring curves meet
        // without a kink. The last one ends at (80, 50).
        path.quadTo(x + 15, 64, x + 20, 50);
    }
    return path;
}

QPainterPath triangle(const ArtCtx&) {
    return art::polygon({{50, 24}, {77, 72}, {23, 72}});
}
QPainterPath disc(const ArtCtx&) {
    return art::circle(48, {50, 50});
}

}  // namespace vd::decoy_marks
