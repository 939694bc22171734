// The laurel wreath: branch geometry pinned on a known text box, the text it wraps, the memo, the
// wreath in a group's bounds, and three tilted wreaths saved under VD_KEEP_RENDER to be looked at.
#include "framework/canvas/paragraph.h"
#include "layers/group/group_layer.h"
#include "layers/group/laurel_geometry.h"
#include "layers/text/text_layer.h"
#include "vector_paint_support.h"

#include <QGuiApplication>
#include <QPainter>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace vd {
namespace {

// Pins the geometry, memo and group bounds of the laurel wreath. Direct tests pass a text box and
// a spec to laurelBranchPaths and read the path elements; group tests build text layers inside
// groups and go through laurelTextInk and laurelPathsOf to the group's bounds. The memo is state
// shared by all of these calls, so its test compares sizes before and after a call and assumes no
// starting size. The last test paints three wreaths and counts ink in the margins.
const QRectF kInk(QPointF(100, 50), QPointF(300, 90));

// Every polygon opens with one move element, and the elements after it are lines, so counting
// moves counts polygons.
int polygonCount(const QPainterPath& path) {
    int count = 0;
    for (int i = 0; i < path.elementCount(); ++i) count += path.elementAt(i).isMoveTo();
    return count;
}

// The box stands in for the text's ink: the nested case below expects exactly this box, moved by
// the transforms.
LayerPtr textLayer(const std::string& id, QRectF box, QString content, glm::dmat4 transform = glm::dmat4(1.0),
                   bool visible = true) {
    LayerCommon common;
    common.id = id;
    common.bounds = box;
    common.transform = transform;
    common.isVisible = visible;
    TextLayerFields fields;
    fields.content = std::move(content);
    return std::make_shared<TextLayer>(common, fields);
}

// The transform and the visibility belong to the group itself, which lets a test hide or move a
// whole subtree without touching the text layer in it.
std::shared_ptr<const GroupLayer> groupOf(std::vector<LayerPtr> children, GroupFields fields = {},
                                          glm::dmat4 transform = glm::dmat4(1.0), bool visible = true) {
    LayerCommon common;
    common.id = "g";
    common.transform = transform;
    common.isVisible = visible;
    return std::make_shared<GroupLayer>(common, std::move(children), std::move(fields));
}

TEST(LaurelGeometry, BranchesSitBesideTheTextBox) {
    const std::shared_ptr<const LaurelPaths> wreath = laurelBranchPaths(kInk, LaurelSpec{});
    const QRectF left = wreath->left.boundingRect();
    const QRectF right = wreath->right.boundingRect();
    // h 40, S 50: rightmost point at x 90. The stem's height along its curve is 1 - t in unit
    // space, so it maps to 95 - 50t: its foot (the middle of the stem polygon's two ends) at 95,
    // its last sample (t 0.97, the middle of the polygon's turn) at 46.5, its curve's end at 45.
    EXPECT_NEAR(left.right(), 90, 1e-9);
    // The stem has to be the first polygon of the path: 25 points up one side and 25 back down the
    // other, so 0 pairs with 49 at the foot and 24 with 25 at the turn. Putting leaves before it,
    // or changing its sample count, breaks these indices.
    const QPainterPath& l = wreath->left;
    EXPECT_NEAR((l.elementAt(0).y + l.elementAt(49).y) / 2, 95, 1e-9);
    EXPECT_NEAR((l.elementAt(24).y + l.elementAt(25).y) / 2, 46.5, 1e-9);
    EXPECT_LT(left.top(), 45) << "the tip leaf reaches past the curve's end";
    // Both branches keep a gap of 10 to the box, which ends at x 300 on this side and starts at x
    // 100 on the other.
    EXPECT_NEAR(right.left(), 310, 1e-9);
    // Leaves and stem overlap; the odd-even rule would leave holes where two of them cross.
    EXPECT_EQ(wreath->left.fillRule(), Qt::WindingFill);
    EXPECT_EQ(wreath->bounds, left.united(right));
    for (int pairs : {3, 12}) {
        const auto paths = laurelBranchPaths(kInk, LaurelSpec{}.copyWith(std::nullopt, pairs));
        // Two leaves for each pair, plus the stem and the tip leaf: 3 pairs give 8 polygons, 12
        // give 26.
        EXPECT_EQ(polygonCount(paths->left), 2 * pairs + 2) << pairs;
        EXPECT_EQ(polygonCount(paths->right), 2 * pairs + 2) << pairs;
    }
}

TEST(LaurelGeometry, TheRightBranchMirrorsTheLeftWhateverTheTilt) {
    for (double tilt : {0.0, 20.0, -45.0}) {
        const auto paths = laurelBranchPaths(kInk, LaurelSpec{}.copyWith(std::nullopt, std::nullopt, std::nullopt,
                                                                       std::nullopt, std::nullopt, tilt));
        // Has to stop the test on failure, because the loop indexes both branches by the left
        // one's count.
        ASSERT_EQ(paths->left.elementCount(), paths->right.elementCount());
        for (int i = 0; i < paths->left.elementCount(); ++i) {
            // The box is centred on x 200, so a point and its mirror image add up to 400.
            EXPECT_NEAR(paths->left.elementAt(i).x + paths->right.elementAt(i).x, 400, 1e-9) << tilt;
            EXPECT_EQ(paths->left.elementAt(i).y, paths->right.elementAt(i).y) << tilt;
        }
        // The tilt must not eat into the gap: the branch's right edge stays at 90 at each angle.
        EXPECT_NEAR(paths->left.boundingRect().right(), 90, 1e-9) << tilt;
    }
    // A positive tilt leans the top of the left branch away from the text.
    const auto upright = laurelBranchPaths(kInk, LaurelSpec{});
    const auto tilted = laurelBranchPaths(kInk, LaurelSpec{}.copyWith(std::nullopt, std::nullopt, std::nullopt,
                                                                     std::nullopt, std::nullopt, 30.0));
    EXPECT_LT(tilted->left.boundingRect().left(), upright->left.boundingRect().left());
}

TEST(LaurelGeometry, TheMemoSharesEqualRequestsAndEmptiesPastSixtyFour) {
    const LaurelSpec spec = LaurelSpec{}.copyWith(LaurelStyle::olive);
    const auto first = laurelBranchPaths(kInk, spec);
    // Equality of shared pointers means the same object, so a box and spec built afresh but equal
    // in value must find the stored entry.
    EXPECT_EQ(laurelBranchPaths(QRectF(100, 50, 200, 40), LaurelSpec{}.copyWith(LaurelStyle::olive)), first);
    bool emptied = false;
    // Each i gives a new box and so a new entry. With at least one entry stored already, 70
    // requests are enough to pass 64 and see the memo emptied once.
    for (int i = 1; i <= 70; ++i) {
        const size_t before = laurelMemoSize();
        laurelBranchPaths(QRectF(0, i, 50, 20), spec);
        const size_t after = laurelMemoSize();
        // The check comes before the insert: 64 entries grow to 65, and the next new request
        // clears them and leaves only its own.
        EXPECT_EQ(after, before > 64 ? 1u : before + 1) << i;
        emptied = emptied || before > 64;
    }
    EXPECT_TRUE(emptied);
}

TEST(LaurelGeometry, TheTextItWraps) {
    GroupFields withWreath;
    withWreath.laurel = LaurelSpec{};
    const LayerPtr shape = textLayer("blank", QRectF(0, 0, 10, 10), "  \n\t");
    // No text, blank text, or text only in a hidden group: no wreath, bounds of the children alone.
    const auto blank = groupOf({shape}, withWreath);
    EXPECT_FALSE(laurelTextInk(*blank));
    EXPECT_EQ(laurelPathsOf(*blank), nullptr);
    // The text layer itself is visible; its hidden parent is what rules it out.
    const auto hidden = groupOf({groupOf({textLayer("t", kInk, "Hi")}, {}, glm::dmat4(1.0), false)}, withWreath);
    EXPECT_EQ(laurelPathsOf(*hidden), nullptr);
    EXPECT_EQ(groupOf({}, withWreath)->bounds(), QRectF());

    // Text in a nested group counts through both transforms.
    const glm::dmat4 outerMove = glm::translate(glm::dmat4(1.0), glm::dvec3(50, 0, 0));
    const glm::dmat4 innerMove = glm::translate(glm::dmat4(1.0), glm::dvec3(0, 10, 0));
    // The box at (50, 40) moves down 10 by the text's own transform and right 50 by the inner
    // group's, which lands it on (100, 50), the corner of kInk.
    const auto nested = groupOf({groupOf({textLayer("t", QRectF(50, 40, 200, 40), "Best", innerMove)}, {}, outerMove)},
                                withWreath);
    ASSERT_TRUE(laurelTextInk(*nested));
    EXPECT_EQ(*laurelTextInk(*nested), kInk);
    // The group's bounds take in the wreath as well as the text, so they reach past the branch
    // edges at 90 and 310.
    EXPECT_EQ(nested->bounds(), laurelPathsOf(*nested)->bounds.united(kInk));
    EXPECT_LT(nested->bounds().left(), 90);
    EXPECT_GT(nested->bounds().right(), 310);
    EXPECT_EQ(nested->rasterBounds(), nested->bounds());

    // A frame's bounds follow its mask child alone.
    GroupFields frame = withWreath;
    frame.isFrame = true;
    // The laurel is still set here, yet the bounds stay at the child's box.
    EXPECT_EQ(groupOf({textLayer("t", kInk, "Best")}, frame)->bounds(), kInk);
}

TEST(LaurelGeometry, TiltedWreathsSheet) {
    const double tilts[] = {-20, 0, 25};
    const LaurelStyle styles[] = {LaurelStyle::slim, LaurelStyle::classic, LaurelStyle::olive};
    const QImage image = test::paintWith(
        [&](Canvas& canvas) {
            canvas.drawColor(0xFFFFFFFFu);
            for (int i = 0; i < 3; ++i) {
                // Centred in a canvas 400 wide, with margins of 100 on each side for the branches;
                // the ink check below relies on that symmetry.
                const QRectF ink(100, 30 + i * 110, 200, 50);
                const LaurelSpec spec =
                    LaurelSpec{}.copyWith(styles[i], 5 + 3 * i, std::nullopt, std::nullopt, std::nullopt, tilts[i],
                                          0xFF8A6A1Fu - i * 0x00202000u);
                const auto paths = laurelBranchPaths(ink, spec);
                canvas.drawPath(paths->left, Paint::fill(spec.color));
                canvas.drawPath(paths->right, Paint::fill(spec.color));
                ParagraphStyle style;
                style.font = QGuiApplication::font();
                style.font.setPixelSize(36);
                style.color = 0xFF202020u;
                style.alignment = Qt::AlignHCenter;
                Paragraph text(QStringLiteral("Award %1").arg(i + 1), style);
                // Layout comes before height() is read for the vertical centring on the next line.
                text.layout(ink.width());
                canvas.drawParagraph(text, ink.topLeft() + QPointF(0, (ink.height() - text.height()) / 2));
            }
        },
        {400, 360});
    // Ink on both sides of every text box.
    for (int i = 0; i < 3; ++i) {
        // The middle row of each box: the first runs from y 30 to 80, so y is 55.
        const int y = 55 + i * 110;
        int leftInk = 0, rightInk = 0;
        for (int x = 0; x < 100; ++x) leftInk += qGray(image.pixel(x, y)) < 200;
        for (int x = 300; x < 400; ++x) rightInk += qGray(image.pixel(x, y)) < 200;
        EXPECT_GT(leftInk, 3) << i;
        // The branches mirror each other about the middle of the image, so the two margins hold
        // equally many dark pixels at any tilt.
        EXPECT_EQ(leftInk, rightInk) << i;
    }
    // An unset variable reads as an empty array, so an ordinary run writes no file.
    const QByteArray keep = qgetenv("VD_KEEP_RENDER");
    if (!keep.isEmpty()) image.save(QString::fromUtf8(keep) + "/laurel_wreaths.png");
}

}  // namespace
}  // namespace vd
