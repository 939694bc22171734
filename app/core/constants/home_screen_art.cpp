/*
 * Supplies the outlines and date texts that the home screen tiles are composed of, in a 100 x 100
 * box with y growing downwards. Most builders return fixed shapes and ignore their context; only
 * the two clock hands read the time from it. The handset and the music notes are first laid out at
 * convenient coordinates, then moved by an offset that is measured once and cached. Pieces that
 * belong together, such as band and caps or lens and glass, rely on matching coordinates and must
 * be changed together.
 */
#include "core/constants/home_screen_art.h"

#include "core/constants/art_shapes.h"
#include "core/geometry/path_booleans.h"
#include "core/geometry/path_shapes.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace vd::home_screen_art {
namespace {

using art::addCapsule;
using art::annulus;
using art::capsule;
using art::circle;
using art::disc;
using art::polygon;
using art::rrect;
using art::windingPath;

constexpr double kPi = std::numbers::pi;
constexpr QPointF kCentre(50, 50);

QPointF boundsCentre(const QPainterPath& path) {
    // boundingRect measures the curves themselves, whereas controlPointRect would also count
    // control points lying outside the outline.
    return path.boundingRect().center();
}

// A clock hand from `turn` of a full turn, overshooting the centre by 5.5.
QPainterPath hand(double turn, double length, double width) {
    const double theta = turn * 2 * kPi;
    // Turn 0 gives (0, -1), straight up, and growing turns run clockwise. For turn 0.25 and length
    // 26 the hand goes from (44.5, 50) to (76, 50).
    const QPointF d(std::sin(theta), -std::cos(theta));
    return capsule(kCentre - 5.5 * d, kCentre + length * d, width);
}

// Gives a point at distance r from the origin. The angle a runs from 108 to 252 degrees as t goes
// from 0 to 1, and the sums of sine and cosine with the factor sqrt(0.5) turn it by a further 45
// degrees. At t = 0.5 and r = 21 the point is about (-14.85, -14.85).
QPointF handsetRawAt(double t, double r) {
    const double a = 0.6 * kPi + 0.8 * kPi * t;
    const double k = r * std::sqrt(0.5);
    return {(std::cos(a) - std::sin(a)) * k, (std::cos(a) + std::sin(a)) * k};
}

QPainterPath handsetBandAt(QPointF offset) {
    QPainterPath path = windingPath();
    constexpr int kSteps = 48;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        // The outer edge lies half a width beyond the centre line of radius 21: 32.4 at the ends,
        // 26.6 in the middle.
        const QPointF p = handsetRawAt(t, 21 + handsetHalfWidth(t)) + offset;
        if (i == 0) {
            path.moveTo(p);
        } else {
            path.lineTo(p);
        }
    }
    // The inner edge is walked backwards so that the outline goes round the band; running forwards
    // again would make it cross itself.
    for (int i = kSteps; i >= 0; --i) {
        const double t = static_cast<double>(i) / kSteps;
        path.lineTo(handsetRawAt(t, 21 - handsetHalfWidth(t)) + offset);
    }
    path.closeSubpath();
    return path;
}

QPainterPath handsetCap(double t, QPointF offset) {
    // The radius equals the band's half width at the same t, so the disc closes the band's end
    // without a step.
    return disc(handsetRawAt(t, 21) + offset, handsetHalfWidth(t));
}

// Band and both caps together, centred in the box.
QPointF handsetShift() {
    static const QPointF shift = [] {
        // Measured with a zero offset, since the offset is what is being computed. All three
        // pieces use this one shift; centring each by itself would pull the handset apart.
        QPainterPath whole = handsetBandAt({0, 0});
        whole.addPath(handsetCap(0, {0, 0}));
        whole.addPath(handsetCap(1, {0, 0}));
        return kCentre - boundsCentre(whole);
    }();
    return shift;
}

// Each stem ends at the height of its note head's centre and overlaps it, and the slanted beam
// joins the tops of both stems.
QPainterPath musicNotesRaw() {
    QPainterPath path = windingPath();
    addOval(path, QRectF(33 - 9, 70 - 11.5, 18, 23));
    addOval(path, QRectF(70 - 9, 62 - 11.5, 18, 23));
    addRoundedRect(path, QRectF(QPointF(40, 23), QPointF(44.5, 70)), CornerRadii{2.2, 2.2, 0, 0});
    addRoundedRect(path, QRectF(QPointF(77, 15), QPointF(81.5, 62)), CornerRadii{2.2, 2.2, 0, 0});
    path.addPath(polygon({{40, 23}, {81.5, 15}, {81.5, 27}, {40, 35}}));
    return path;
}

QPointF musicShift() {
    // The raw bounds run from 24 to 81.5 across and from 15 to 81.5 down, with centre (52.75,
    // 48.25), so the shift is (-2.75, 1.75).
    static const QPointF shift = kCentre - boundsCentre(musicNotesRaw());
    return shift;
}

}  // namespace

double handsetHalfWidth(double t) {
    // Widest at both ends, 5.6 + 5.8 = 11.4, and narrowest in the middle, 5.6. The abs is needed
    // because pow returns NaN for a negative base with a fractional exponent.
    return 5.6 + 5.8 * std::pow(std::abs(2 * t - 1), 1.7);
}

std::string weekdayOf(const HomeScreenNow& now) {
    return now.weekday;
}
std::string dayOf(const HomeScreenNow& now) {
    return now.day;
}

QPainterPath folderBack(const ArtCtx&) {
    QPainterPath path = rrect(15, 30, 85, 76, 7);
    // The tab reaches down to 34, past the body's top at 30, so the two overlap and no gap appears
    // between them.
    addRoundedRect(path, QRectF(QPointF(15, 21), QPointF(47, 34)), CornerRadii{5, 5, 0, 0});
    return path;
}

QPainterPath folderFront(const ArtCtx&) {
    // Starts 11 below the top of the folder's back, which leaves that strip and the tab visible.
    return rrect(15, 41, 85, 76, 7);
}
QPainterPath folderFold(const ArtCtx&) {
    return capsule({20, 44.5}, {80, 44.5}, 2.4);
}

QPainterPath mapLand(const ArtCtx&) {
    return polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
}
QPainterPath mapPark(const ArtCtx&) {
    return polygon({{0, 0}, {45, 0}, {40, 29}, {0, 39}});
}

QPainterPath mapWater(const ArtCtx&) {
    QPainterPath path = windingPath();
    path.moveTo(0, 68);
    path.quadTo(48, 93, 100, 62);
    path.lineTo(100, 100);
    path.lineTo(0, 100);
    path.closeSubpath();
    return path;
}

QPainterPath mapRoadA(const ArtCtx&) {
    // The ends lie at x = -4 and 104, outside the box, so the rounded ends do not appear within
    // the map. The core uses the same end points to stay centred on the road.
    return capsule({-4, 63}, {104, 42}, 9.5);
}
QPainterPath mapRoadACore(const ArtCtx&) {
    return capsule({-4, 63}, {104, 42}, 5.6);
}
QPainterPath mapRoadB(const ArtCtx&) {
    return capsule({59, -4}, {44, 104}, 8.5);
}
QPainterPath mapRoadBCore(const ArtCtx&) {
    return capsule({59, -4}, {44, 104}, 4.8);
}

QPainterPath mapPin(const ArtCtx&) {
    QPainterPath path = circle(24, {63, 43});
    // The upper corners are about 12 from the centre (63, 43), on the edge of the round head, so
    // the point continues it smoothly.
    path.addPath(polygon({{54.4, 51.4}, {63, 68.8}, {71.6, 51.4}}));
    return path;
}

QPainterPath mapPinDot(const ArtCtx&) {
    return disc({63, 43}, 4.6);
}

QPainterPath musicNotes(const ArtCtx&) {
    return musicNotesRaw().translated(musicShift());
}

QPainterPath mailBody(const ArtCtx&) {
    return rrect(14, 27, 86, 73, 8);
}
QPainterPath mailFlap(const ArtCtx&) {
    return polygon({{14, 29}, {50, 55}, {86, 29}});
}
QPainterPath mailFlapEdge(const ArtCtx&) {
    // The last argument leaves the outline open, so a stroke follows only the two slanting sides
    // and not the top.
    return polygon({{14, 29}, {50, 55}, {86, 29}}, false);
}

QPainterPath searchGlass(const ArtCtx&) {
    return disc({44, 44}, 22);
}
QPainterPath searchRing(const ArtCtx&) {
    return annulus({44, 44}, 25, 19);
}
QPainterPath searchHandle(const ArtCtx&) {
    return capsule({62, 62}, {79, 79}, 9);
}

QPainterPath handsetBand(const ArtCtx&) {
    return handsetBandAt(handsetShift());
}
QPainterPath handsetCapA(const ArtCtx&) {
    return handsetCap(0, handsetShift());
}
QPainterPath handsetCapB(const ArtCtx&) {
    return handsetCap(1, handsetShift());
}

QPainterPath gear(const ArtCtx&) {
    QPainterPath wheel = circle(54, kCentre);
    const QPainterPath tooth = rrect(43, 12, 57, 88, 4);
    // Each bar passes through the centre and forms two opposite teeth, so four turns of 45 degrees
    // make eight.
    for (int k = 0; k < 4; ++k) wheel = unitedPath(wheel, art::rotateAbout(k * kPi / 4).map(tooth));
    // The hole is cut after all the unions; cut earlier, the bars would fill it again.
    return subtractedPath(wheel, circle(23, kCentre));
}

QPainterPath gearRing(const ArtCtx&) {
    return annulus(kCentre, 17, 11.5);
}

QPainterPath noteLines(const ArtCtx&) {
    QPainterPath path = windingPath();
    constexpr double kLengths[] = {56, 56, 56, 30};
    // The lines sit at y = 32, 46, 60 and 74; the last is 30 long, not 56, like the end of a
    // paragraph.
    for (int i = 0; i < 4; ++i) addCapsule(path, {22, 32.0 + 14 * i}, {22 + kLengths[i], 32.0 + 14 * i}, 5.6);
    return path;
}

QPainterPath clockFace(const ArtCtx&) {
    return disc(kCentre, 36);
}

QPainterPath clockTicks(const ArtCtx&) {
    QPainterPath path = windingPath();
    for (int i = 0; i < 12; ++i) {
        const double theta = i * kPi / 6;
        const QPointF d(std::sin(theta), -std::cos(theta));
        // All ticks end at 31.5. Those at 12, 3, 6 and 9 o'clock start further in and are 6 long,
        // the others 3.
        const double from = i % 3 == 0 ? 25.5 : 28.5;
        addCapsule(path, kCentre + from * d, kCentre + 31.5 * d, 2);
    }
    return path;
}

QPainterPath clockHour(const ArtCtx& ctx) {
    return hand(ctx.now.hourTurn, 17, 4.6);
}
QPainterPath clockMinute(const ArtCtx& ctx) {
    return hand(ctx.now.minuteTurn, 26, 3.2);
}
QPainterPath clockHub(const ArtCtx&) {
    return disc(kCentre, 3);
}

QPainterPath weatherCloud(const ArtCtx&) {
    QPainterPath path = windingPath();
    addCircle(path, {46, 66}, 13);
    addCircle(path, {63, 60}, 17);
    addCircle(path, {77, 69}, 12);
    // The base joins the three circles from below; its right edge at 89 matches that of the last
    // circle, 77 + 12.
    addRoundedRect(path, QRectF(QPointF(34, 66), QPointF(89, 82)), 9);
    return path;
}

QPainterPath weatherCloudShade(const ArtCtx&) {
    return rrect(36, 75, 87, 82, 4);
}
QPainterPath weatherSun(const ArtCtx&) {
    return disc({40, 39}, 16.5);
}

QPainterPath weatherRays(const ArtCtx&) {
    QPainterPath path = windingPath();
    const QPointF c(40, 39);
    for (int k = 0; k < 8; ++k) {
        const double theta = k * kPi / 4;
        const QPointF u(std::cos(theta), std::sin(theta));
        const QPointF n(-std::sin(theta), std::cos(theta));
        // u points outwards and n lies across it. For k = 0 the corners are (61, 42.6), (71, 39)
        // and (61, 35.4); starting at 21 leaves a gap of 4.5 to the sun's edge at 16.5.
        const std::vector<QPointF> ray = {c + 21 * u + 3.6 * n, c + 31 * u, c + 21 * u - 3.6 * n};
        addPolygon(path, ray, true);
    }
    return path;
}

QPainterPath cameraBump(const ArtCtx&) {
    return rrect(31, 21, 55, 34, 5);
}
QPainterPath cameraBody(const ArtCtx&) {
    return rrect(11, 30, 89, 79, 13);
}
QPainterPath cameraLensRing(const ArtCtx&) {
    return disc({50, 55}, 21);
}
QPainterPath cameraGlass(const ArtCtx&) {
    return disc({50, 55}, 14.5);
}

QPainterPath cameraSpecular(const ArtCtx&) {
    QPainterPath path;
    // With this rule the area shared by both circles stays empty and only the crescents covered by
    // one of them are filled. Winding would fill the whole.
    path.setFillRule(Qt::OddEvenFill);
    addCircle(path, {50, 55}, 11);
    addCircle(path, {53.5, 59.5}, 11.5);
    return path;
}

QPainterPath cameraFlash(const ArtCtx&) {
    return rrect(69, 37, 80, 44, 3);
}

QPainterPath petalAt(int k) {
    // The round end is as wide as the base of the point, 35 to 65. The tip stops at y = 44, 6
    // short of the box centre, and k turns the petal in steps of 45 degrees.
    const QPainterPath round = circle(30, {50, 21});
    const QPainterPath point = polygon({{35, 21}, {50, 44}, {65, 21}});
    return art::rotateAbout(k * kPi / 4).map(unitedPath(round, point));
}

QPainterPath calHeader(const ArtCtx&) {
    return polygon({{0, 0}, {100, 0}, {100, 27}, {0, 27}});
}
QPainterPath calSeam(const ArtCtx&) {
    // Begins exactly where the header ends, at 27, so a change of the header's height has to be
    // repeated here.
    return polygon({{0, 27}, {100, 27}, {100, 29}, {0, 29}});
}

QPainterPath bubble(const ArtCtx&) {
    // Two corners of the tail lie inside the body and only the tip at (21, 82) sticks out, so the
    // union yields a single outline without an inner edge.
    return unitedPath(rrect(15, 21, 85, 67, 22), polygon({{30, 58}, {21, 82}, {47, 65}}));
}

QPainterPath bubbleSheen(const ArtCtx&) {
    return rrect(23, 27, 77, 43, 11);
}

}  // namespace vd::home_screen_art
