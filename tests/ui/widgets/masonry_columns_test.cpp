/*
 * Covers three separate parts: sharing tiles among columns by height, claims on drops, and a
 * divider dragged up and down. The tests do not depend on each other, but claims are kept in
 * static state, so the claim test has to hand back each one it takes.
 */
#include "ui/widgets/masonry_columns.h"
#include "ui/widgets/modal_drop_scope.h"
#include "ui/widgets/resizable_divider.h"

#include "widgets_fixture.h"

namespace vd {
namespace {

// The counts fit one column per whole 220 px, held between 2 and 6: 1319 px gives 5 and 1320 gives
// 6.
TEST(MasonryColumns, ColumnCountFollowsTheWidth) {
    for (const auto& [width, count] :
         {std::pair{0.0, 2}, std::pair{-5.0, 2}, std::pair{219.0, 2}, std::pair{659.0, 2}, std::pair{660.0, 3},
          std::pair{1319.0, 5}, std::pair{1320.0, 6}, std::pair{5000.0, 6}})
        EXPECT_EQ(masonryColumnCount(width), count) << width;
}

TEST(MasonryColumns, EachItemGoesToTheShortestColumn) {
    // Heights are the inverse of the ratios: 1, 1, 2 and 0.5. After two items both columns stand
    // at 1, the tie goes to the left, and at 3 against 1 the last item goes right.
    EXPECT_EQ(distributeIntoColumns({1, 1, 0.5, 2}, 2), (std::vector<std::vector<std::size_t>>{{0, 2}, {1, 3}}));
    // Not above 0 counts as square: heights (1,0), (1,1), then column 0 again.
    EXPECT_EQ(distributeIntoColumns({0, -3, 1}, 2), (std::vector<std::vector<std::size_t>>{{0, 2}, {1}}));
    const std::vector<std::string> names{"a", "b", "c"};
    const auto columns = distributeIntoColumns<std::string>(names, 3, [](const std::string&) { return 1.0; });
    EXPECT_EQ(columns, (std::vector<std::vector<std::string>>{{"a"}, {"b"}, {"c"}}));

    MasonryColumns widget;
    widget.resize(208, 10);
    auto* square = new QWidget;
    auto* wide = new QWidget;
    auto* tall = new QWidget;
    // Two columns with an 8 px gap in 208 px are 100 px wide each. The wide tile is 50 high, so
    // the tall one goes below it at 50 + 8 = 58 and is 100 / 0.5 = 200 high.
    widget.setTiles({{square, 1}, {wide, 2}, {tall, 0.5}}, 2);
    EXPECT_EQ(square->geometry(), QRect(0, 0, 100, 100));
    EXPECT_EQ(wide->geometry(), QRect(108, 0, 100, 50));
    EXPECT_EQ(tall->geometry(), QRect(108, 58, 100, 200));
    EXPECT_EQ(widget.heightForWidth(208), 58 + 200 + 8);
}

TEST(ModalDropScope, ClaimsAreHeldByIdentity) {
    EXPECT_FALSE(ModalDropScope::isClaimed());
    auto well = ModalDropScope::claim();
    EXPECT_TRUE(ModalDropScope::isClaimed());
    // A holder asks whether anyone else has a claim. Passing null leaves nobody out.
    EXPECT_FALSE(ModalDropScope::isClaimedExcept(well));
    EXPECT_TRUE(ModalDropScope::isClaimedExcept(nullptr));
    auto modal = ModalDropScope::claim();
    EXPECT_TRUE(ModalDropScope::isClaimedExcept(well));
    ModalDropScope::release(modal);
    // A second release of the same token, like an empty token, is accepted and changes nothing.
    ModalDropScope::release(modal);
    ModalDropScope::release(ModalDropScope::TokenPtr{});
    EXPECT_FALSE(ModalDropScope::isClaimedExcept(well));
    ModalDropScope::release(well);
    EXPECT_FALSE(ModalDropScope::isClaimed());
}

TEST(ResizableDivider, ReportsEachVerticalMoveThenTheEnd) {
    std::vector<double> moves;
    int ends = 0;
    ResizableDivider divider([&](double dy) { moves.push_back(dy); }, [&] { ++ends; }, Qt::gray, Qt::blue);
    divider.resize(200, 4);
    EXPECT_EQ(divider.height(), 4);
    EXPECT_EQ(divider.cursor().shape(), Qt::SizeVerCursor);
    QTest::mousePress(&divider, Qt::LeftButton, {}, QPoint(10, 2));
    EXPECT_TRUE(divider.isDragging());
    QTest::mouseMove(&divider, QPoint(10, 12));
    QTest::mouseMove(&divider, QPoint(10, 7));
    QTest::mouseRelease(&divider, Qt::LeftButton, {}, QPoint(10, 7));
    // Each move is measured from the one before, not from the press: 2 to 12 is 10, and 12 to 7 is
    // -5.
    EXPECT_EQ(moves, (std::vector<double>{10, -5}));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(divider.isDragging());
}

}  // namespace
}  // namespace vd
