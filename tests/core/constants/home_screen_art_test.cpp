// Glyph geometry of the system-style tiles: the shape vocabulary, centring, clock hands,
// boolean shapes, and that pieces gathered in one path fill solidly.
#include "core/constants/home_screen_art.h"
#include "core/constants/art_shapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vd {
namespace {

using namespace home_screen_art;

const ArtCtx kCtx{homeScreenNow()};

void expectCentredOnMiddle(const QRectF& bounds) {
    EXPECT_NEAR(bounds.center().x(), 50, 1e-9);
    EXPECT_NEAR(bounds.center().y(), 50, 1e-9);
}

TEST(HomeScreenArtShapes, CapsulesAreSolidBarsWithRoundEnds) {
    const QPainterPath dot = art::capsule({10, 10}, {10, 10}, 4);
    EXPECT_EQ(dot.boundingRect(), QRectF(8, 8, 4, 4));

    const QPainterPath fold = folderFold(kCtx);
    const QRectF bounds = fold.boundingRect();
    EXPECT_NEAR(bounds.left(), 18.8, 1e-9);
    EXPECT_NEAR(bounds.right(), 81.2, 1e-9);
    EXPECT_NEAR(bounds.height(), 2.4, 1e-9);
    // Where an end circle overlaps the band the bar stays filled (no winding cancels out).
    for (QPointF p : {QPointF(20.5, 44.5), QPointF(50, 44.5), QPointF(79.5, 45), QPointF(19, 44.5)}) {
        EXPECT_TRUE(fold.contains(p)) << p.x();
    }
}

TEST(HomeScreenArtShapes, PiecesInOnePathFillTheirUnion) {
    const QPainterPath cloud = weatherCloud(kCtx);
    for (QPointF p : {QPointF(46, 70), QPointF(63, 70), QPointF(77, 72), QPointF(63, 45)})
        EXPECT_TRUE(cloud.contains(p));
    const QPainterPath pin = mapPin(kCtx);
    EXPECT_TRUE(pin.contains(QPointF(63, 53)));  // where the circle meets the point
    EXPECT_TRUE(pin.contains(QPointF(63, 66)));
    // Notes: 57.5 x 66.5 from the left oval to the right stem and from the beam to the ovals.
    const QPainterPath notes = musicNotes(kCtx);
    const QRectF noteBounds = notes.boundingRect();
    EXPECT_NEAR(noteBounds.width(), 57.5, 1e-9);
    EXPECT_NEAR(noteBounds.height(), 66.5, 1e-9);
    EXPECT_TRUE(notes.contains(noteBounds.topLeft() + QPointF(36, 10)));  // the beam
    EXPECT_TRUE(notes.contains(noteBounds.topLeft() + QPointF(18, 53)));  // stem over its oval
    EXPECT_TRUE(folderBack(kCtx).contains(QPointF(20, 32)));              // tab over the body
}

TEST(HomeScreenArtShapes, HandsetWidthAndCentring) {
    EXPECT_DOUBLE_EQ(handsetHalfWidth(0), 11.4);
    EXPECT_DOUBLE_EQ(handsetHalfWidth(1), 11.4);
    EXPECT_DOUBLE_EQ(handsetHalfWidth(0.5), 5.6);
    QPainterPath handset = handsetBand(kCtx);
    handset.addPath(handsetCapA(kCtx));
    handset.addPath(handsetCapB(kCtx));
    expectCentredOnMiddle(handset.boundingRect());
    EXPECT_NEAR(handsetCapA(kCtx).boundingRect().width(), 22.8, 1e-9);
    expectCentredOnMiddle(musicNotes(kCtx).boundingRect());
}

TEST(HomeScreenArtShapes, ClockTicksAndHands) {
    const QPainterPath ticks = clockTicks(kCtx);
    // Long ticks at 12, 3, 6 and 9 start at radius 25.5, the others at 28.5; all end at 31.5.
    for (int i = 0; i < 12; ++i) {
        const double theta = i * M_PI / 6;
        const QPointF d(std::sin(theta), -std::cos(theta));
        EXPECT_EQ(ticks.contains(QPointF(50, 50) + 26.8 * d), i % 3 == 0) << i;
        EXPECT_TRUE(ticks.contains(QPointF(50, 50) + 31.5 * d)) << i;
    }
    EXPECT_NEAR(ticks.boundingRect().top(), 50 - 32.5, 1e-9);

    // The hands point at 9:41: the hour hand just past the 9, the minute hand at the 41.
    auto tipDirection = [](double turn) { return QPointF(std::sin(turn * 2 * M_PI), -std::cos(turn * 2 * M_PI)); };
    const QPointF hourDir = tipDirection(homeScreenNow().hourTurn);
    EXPECT_TRUE(clockHour(kCtx).contains(QPointF(50, 50) + 16 * hourDir));
    EXPECT_FALSE(clockHour(kCtx).contains(QPointF(50, 50) - 8 * hourDir));
    EXPECT_LT(hourDir.x(), -0.9);
    EXPECT_TRUE(clockMinute(kCtx).contains(QPointF(50, 50) + 25 * tipDirection(homeScreenNow().minuteTurn)));
}

TEST(HomeScreenArtShapes, BooleanShapes) {
    const QPainterPath wheel = gear(kCtx);
    EXPECT_FALSE(wheel.contains(QPointF(50, 50)));
    EXPECT_FALSE(wheel.contains(QPointF(50, 61)));                   // inside the hole of diameter 23
    EXPECT_TRUE(wheel.contains(QPointF(50, 14)));                    // a tooth
    EXPECT_TRUE(wheel.contains(QPointF(50, 70)));                    // the wheel body
    EXPECT_FALSE(wheel.contains(QPointF(70, 30) + QPointF(8, -8)));  // between teeth, past the wheel

    const QPainterPath petal0 = petal<0>(kCtx);
    EXPECT_TRUE(petal0.contains(QPointF(50, 10)));
    EXPECT_TRUE(petal0.contains(QPointF(50, 40)));
    EXPECT_NEAR(petal0.boundingRect().top(), 6, 0.01);
    EXPECT_NEAR(petal0.boundingRect().bottom(), 44, 0.01);
    // Petal 2 points in from the right: a quarter turn clockwise.
    EXPECT_TRUE(petal<2>(kCtx).contains(QPointF(90, 50)));
    EXPECT_TRUE(petal<2>(kCtx).contains(QPointF(60, 50)));

    const QPainterPath speech = bubble(kCtx);
    EXPECT_TRUE(speech.contains(QPointF(50, 44)));
    EXPECT_TRUE(speech.contains(QPointF(27, 72)));  // the tail

    const QPainterPath crescent = cameraSpecular(kCtx);
    EXPECT_TRUE(crescent.contains(QPointF(44, 48)));
    EXPECT_FALSE(crescent.contains(QPointF(53.5, 59.5)));
    EXPECT_FALSE(searchRing(kCtx).contains(QPointF(44, 44)));
    EXPECT_TRUE(searchRing(kCtx).contains(QPointF(44, 22)));
}

TEST(HomeScreenArtShapes, RotateAboutTheBoxCentre) {
    const QTransform quarter = art::rotateAbout(M_PI / 2);
    const QPointF top = quarter.map(QPointF(50, 10));
    EXPECT_NEAR(top.x(), 90, 1e-9);
    EXPECT_NEAR(top.y(), 50, 1e-9);
    EXPECT_EQ(weekdayOf(homeScreenNow()), "SAT");
    EXPECT_EQ(dayOf(homeScreenNow()), "26");
}

}  // namespace
}  // namespace vd
