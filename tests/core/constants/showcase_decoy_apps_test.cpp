// The decoy marks' geometry and the colourful decoy set.
#include "core/constants/showcase_decoy_apps.h"
#include "core/constants/decoy_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vd {
namespace {

using namespace decoy_marks;

// The marks take a context like the tile art does. The home screen moment is fixed, so their
// geometry is the same on every run.
const ArtCtx kDecoyCtx{homeScreenNow()};

// The start and end of each subpath.
std::vector<std::pair<QPointF, QPointF>> subpathEnds(const QPainterPath& path) {
    // A move-to opens a new entry, and every later element overwrites that entry's end. A painter
    // path begins with a move-to, so back() has an entry to refer to.
    std::vector<std::pair<QPointF, QPointF>> ends;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF p = path.elementAt(i);
        if (path.elementAt(i).isMoveTo()) {
            ends.emplace_back(p, p);
        } else {
            // Qt stores a curve as two control points followed by its end point. The control
            // points are written here for a moment too, but the end point comes last and stays.
            ends.back().second = p;
        }
    }
    return ends;
}

// Points that come from trigonometry are rarely exact, so each coordinate has a small tolerance.
void expectPoint(QPointF actual, QPointF expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

std::vector<std::string> decoyNames(const std::vector<HomeScreenApp>& apps) {
    std::vector<std::string> out;
    for (const HomeScreenApp& app : apps) out.push_back(app.name);
    return out;
}

const ShapeElement& decoyShapeAt(const HomeScreenApp& app, size_t i) {
    return std::get<ShapeElement>(app.art.elements.at(i));
}

TEST(DecoyMarks, FilledShapes) {
    EXPECT_FALSE(ring(kDecoyCtx).contains(QPointF(50, 50)));
    EXPECT_TRUE(ring(kDecoyCtx).contains(QPointF(50, 28)));
    // This point is covered twice. Under an even-odd fill the two layers would cancel and leave a
    // gap, so the mark has to fill the union of its discs.
    EXPECT_TRUE(twoDiscs(kDecoyCtx).contains(QPointF(52, 50)));  // where the two discs overlap
    EXPECT_TRUE(plus(kDecoyCtx).contains(QPointF(50, 50)));
    EXPECT_EQ(dot(kDecoyCtx).boundingRect(), QRectF(38, 38, 24, 24));
    EXPECT_EQ(disc(kDecoyCtx).boundingRect(), QRectF(26, 26, 48, 48));
    EXPECT_FALSE(corner(kDecoyCtx).contains(QPointF(60, 60)));
    EXPECT_TRUE(corner(kDecoyCtx).contains(QPointF(30, 60)));

    const QPainterPath b = bars(kDecoyCtx);
    // The tops of the four bars, from left to right. Each is probed half a unit below and above
    // its top, at x = 28.5, 42.5, 56.5 and 70.5, which pins the height without relying on the
    // bounding box of the whole mark. All the bars stand on y = 74, so 73.5 is still inside.
    const double tops[] = {52, 36, 44, 28};
    for (int i = 0; i < 4; ++i) {
        const double x = 28.5 + 14 * i;
        EXPECT_TRUE(b.contains(QPointF(x, tops[i] + 0.5))) << i;
        EXPECT_FALSE(b.contains(QPointF(x, tops[i] - 0.5))) << i;
        EXPECT_TRUE(b.contains(QPointF(x, 73.5))) << i;
    }
    EXPECT_NEAR(b.boundingRect().bottom(), 74, 1e-9);

    // The box is 56 wide and 28 high, which is the upper half of a disc of radius 28 centred on
    // (50, 58).
    const QRectF half = halfDisc(kDecoyCtx).boundingRect();
    EXPECT_NEAR(half.left(), 22, 1e-9);
    EXPECT_NEAR(half.top(), 30, 1e-9);
    EXPECT_NEAR(half.right(), 78, 1e-9);
    EXPECT_NEAR(half.bottom(), 58, 1e-9);
}

TEST(DecoyMarks, OpenStrokes) {
    const QPainterPath w = wave(kDecoyCtx);
    expectPoint(w.elementAt(0), {20, 56});
    expectPoint(w.currentPosition(), {80, 50});

    // The arcs are separate subpaths, and their ends show a shared centre at (30, 70). The first
    // runs from 14 above it to 14 right of it, the last from 34 above to 34 right.
    const auto ends = subpathEnds(arcs(kDecoyCtx));
    ASSERT_EQ(ends.size(), 3u);
    expectPoint(ends[0].first, {30, 56});
    expectPoint(ends[0].second, {44, 70});
    expectPoint(ends[2].first, {30, 36});
    expectPoint(ends[2].second, {64, 70});
    // Each arc bulges up and to the right, clockwise on screen.
    const QRectF outer = arcs(kDecoyCtx).boundingRect();
    EXPECT_NEAR(outer.top(), 36, 1e-9);
    EXPECT_NEAR(outer.right(), 64, 1e-9);
}

TEST(ShowcaseDecoyApps, EightGridAndSevenDockTilesWithOneMarkEach) {
    const HomeScreenAppSet& decoys = showcaseDecoyAppSet();
    // The order matters: the checks at the end of this test pick tiles by index, such as 4 for
    // Calendar and 3 for Weather.
    EXPECT_EQ(decoyNames(decoys.gridApps),
              (std::vector<std::string>{"Camera", "Maps", "Music", "Weather", "Calendar", "Stocks", "Clock", "Files"}));
    EXPECT_EQ(decoyNames(decoys.dockApps),
              (std::vector<std::string>{"Health", "Notes", "Mail", "Podcasts", "Photos", "Wallet", "Phone"}));
    // The same four numbers as the finish of the iPhone-style set, so the two have to be changed
    // together if they are to keep matching.
    EXPECT_EQ(decoys.finish, (PlateFinish{0.2, 0.14, 0.4, 0.25}));
    for (const auto* list : {&decoys.gridApps, &decoys.dockApps}) {
        for (const HomeScreenApp& app : *list) {
            // Must stop the test on failure, because the next line reads element 0.
            ASSERT_EQ(app.art.elements.size(), 1u);
            const ShapeElement& mark = decoyShapeAt(app, 0);
            EXPECT_EQ(mark.anchor, GradientAnchor::mark);
            EXPECT_FALSE(mark.shadow);
            EXPECT_FALSE(mark.blendMode);
            EXPECT_TRUE(mark.fill.isSolid());
            // Music and Mail are drawn as lines of width 0.08. The other marks are filled shapes
            // and must have no stroke at all, which an empty optional expresses.
            const bool stroked = app.name == "Music" || app.name == "Mail";
            EXPECT_EQ(mark.stroke, stroked ? std::optional(StrokeSpec{0.08}) : std::nullopt) << app.name;
            EXPECT_EQ(app.art.liveness, MarkLiveness::fixed);
        }
    }
    EXPECT_EQ(decoys.gridApps[4].plate, AppPlate(GradientPlate{0xFFFFB25Cu, 0xFFF07C2Eu, true}));
    EXPECT_EQ(decoyShapeAt(decoys.gridApps[3], 0).fill, FillStyle(SolidFill{0xFFFF6B5Bu}));
}

}  // namespace
}  // namespace vd
