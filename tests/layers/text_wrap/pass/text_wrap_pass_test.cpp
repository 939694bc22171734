#include "layers/text_wrap/pass/text_wrap_pass.h"

#include "layers/group/group_layer.h"
#include "layers/image/image_layer.h"
#include "layers/shape_layer/shape_layer.h"
#include "layers/text/text_block.h"
#include "layers/text/text_layer.h"
#include "layers/text_wrap/kinds/layer_text_wrap_gate.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace vd {
namespace {

LayerCommon commonAt(std::string id, QRectF bounds, QPointF offset = {}) {
    LayerCommon common;
    common.id = std::move(id);
    common.bounds = bounds;
    common.transform = glm::translate(glm::dmat4(1.0), glm::dvec3(offset.x(), offset.y(), 0.0));
    return common;
}

LayerPtr circle(std::string id, QRectF box, TextWrapMode mode = TextWrapMode::contour) {
    ShapeLayerFields fields;
    fields.shapeType = ShapeType::ellipse;
    LayerPtr shape = std::make_shared<ShapeLayer>(commonAt(std::move(id), box), fields);
    return withTextWrap(shape, TextWrap{}.copyWith(mode, 4.0));
}

std::shared_ptr<const TextLayer> paragraph(std::string id, QRectF box, bool fixedHeight = false) {
    TextLayerFields fields;
    fields.content = QStringLiteral(
        "Text flows around the shapes that carry a wrap, line after line, until the paragraph ends here.");
    fields.fontSize = 16;
    fields.hasFixedWidth = true;
    fields.hasFixedHeight = fixedHeight;
    return std::make_shared<TextLayer>(commonAt(std::move(id), box), fields);
}

const TextLayer& textAt(const std::vector<LayerPtr>& layers, size_t index) {
    return dynamic_cast<const TextLayer&>(*layers.at(index));
}

// A picture of 10 x 10 pixels over bounds, wrapping text around its outline.
LayerPtr wrappingPicture(const QRectF& bounds) {
    ImageLayerFields fields;
    fields.sourceWidth = 10;
    fields.sourceHeight = 10;
    return withTextWrap(std::make_shared<ImageLayer>(commonAt("pic", bounds), QByteArray("png"), fields),
                        TextWrap{}.copyWith(TextWrapMode::contour));
}

WrapPolygonsFor noOutlines() {
    return [](const EditorLayer&) { return std::optional<std::vector<QPolygonF>>(); };
}

TEST(WrapObstacles, ContoursAreSampledEveryFourUnits) {
    const double radius = 100.0 / (2 * std::numbers::pi);
    QPainterPath ring;
    ring.addEllipse(QPointF(0, 0), radius, radius);
    ASSERT_EQ(flattenPathToPolygons(ring).size(), 1u);
    EXPECT_EQ(flattenPathToPolygons(ring)[0].size(), 25);
    QPainterPath tiny;
    tiny.addEllipse(QPointF(0, 0), 1, 1);
    EXPECT_EQ(flattenPathToPolygons(tiny)[0].size(), 8);
    QPainterPath two;
    two.addRect(0, 0, 100, 100);
    two.addRect(200, 0, 1000, 1000);
    EXPECT_EQ(flattenPathToPolygons(two)[0].size(), 100);
    EXPECT_EQ(flattenPathToPolygons(two)[1].size(), 1000);

    const std::vector<PageWrapObstacle> obstacles =
        resolveWrapObstacles({circle("c", QRectF(0, 0, 2 * radius, 2 * radius))}, 0, noOutlines());
    ASSERT_EQ(obstacles.size(), 1u);
    EXPECT_EQ(obstacles[0].obstacle.polygons.at(0).size(), 25) << "a circle of perimeter 100 in contour mode";
}

// Pictures in contour mode wrap as their box until the cache has their outline.
TEST(WrapObstacles, APictureWrapsAsItsBoxUntilItsOutlineLands) {
    const LayerPtr picture = wrappingPicture(QRectF(0, 0, 100, 100));
    const std::vector<LayerPtr> page{picture};
    const std::vector<PageWrapObstacle> before = resolveWrapObstacles(page, 1, noOutlines());
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0].obstacle.polygons.at(0).size(), 4);
    const QPolygonF outline({QPointF(50, 0), QPointF(100, 50), QPointF(50, 100), QPointF(0, 50), QPointF(25, 25)});
    const auto landed = [&](const EditorLayer&) { return std::optional<std::vector<QPolygonF>>({outline}); };
    EXPECT_EQ(resolveWrapObstacles(page, 1, landed), before) << "the same list and generation are remembered";
    const std::vector<PageWrapObstacle> after = resolveWrapObstacles(page, 2, landed);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].obstacle.polygons.at(0), outline);
}

TEST(TextWrapPass, APageWithoutWrapsIsLeftAsItIs) {
    const std::vector<LayerPtr> page{paragraph("t", QRectF(0, 0, 300, 40)),
                                     std::make_shared<ShapeLayer>(commonAt("s", QRectF(0, 0, 50, 50)), ShapeLayerFields{})};
    EXPECT_EQ(applyTextWrap(page, 0, noOutlines()), std::nullopt);
    const std::optional<std::vector<LayerPtr>> wrapped =
        applyTextWrap({paragraph("t", QRectF(0, 0, 300, 40)), circle("far", QRectF(0, 900, 50, 50))}, 0, noOutlines());
    EXPECT_EQ(wrapped, std::nullopt) << "an obstacle that reaches no text changes nothing";
}

TEST(TextWrapPass, WhatThePassRemembersKeepsNoLayerOfAPageThatWent) {
    std::weak_ptr<const EditorLayer> picture, text;
    {
        const LayerPtr wrapping = wrappingPicture(QRectF(0, 900, 100, 100));
        const std::vector<LayerPtr> page{paragraph("t", QRectF(0, 0, 300, 40)), wrapping};
        picture = page[1];
        text = page[0];
        EXPECT_EQ(applyTextWrap(page, 7, noOutlines()), std::nullopt);
        EXPECT_EQ(applyTextWrap(page, 7, noOutlines()), std::nullopt) << "settled without a walk";
    }
    EXPECT_TRUE(picture.expired());
    EXPECT_TRUE(text.expired());
}

// A text inside a wrapping group is not pushed by it, but by a wrapping sibling; the group is
// rebuilt around the changed text only.
TEST(TextWrapPass, AGroupNeverPushesItsOwnText) {
    const LayerPtr inner = paragraph("inner", QRectF(0, 0, 300, 40));
    const LayerPtr sibling = circle("sibling", QRectF(0, 0, 60, 60));
    const LayerPtr group = withTextWrap(std::make_shared<GroupLayer>(commonAt("group", {}), std::vector<LayerPtr>{inner}),
                                        TextWrap{});
    const std::optional<std::vector<LayerPtr>> alone = applyTextWrap({group}, 0, noOutlines());
    EXPECT_EQ(alone, std::nullopt);
    const LayerPtr both =
        withTextWrap(std::make_shared<GroupLayer>(commonAt("both", {}), std::vector<LayerPtr>{inner, sibling}), TextWrap{});
    const std::optional<std::vector<LayerPtr>> wrapped = applyTextWrap({both}, 0, noOutlines());
    ASSERT_TRUE(wrapped);
    const auto& rebuilt = dynamic_cast<const GroupLayer&>(*wrapped->at(0));
    EXPECT_EQ(textAt(rebuilt.children(), 0).fields().wrapObstacles.size(), 1u);
    EXPECT_EQ(rebuilt.children().at(1), sibling);
}

// An auto-height text grows to its wrapped height and shrinks back once the obstacle goes.
TEST(TextWrapPass, AnAutoHeightTextFollowsItsWrappedHeight) {
    const std::shared_ptr<const TextLayer> text = paragraph("t", QRectF(0, 0, 240, 10));
    const double plain = text->layoutBlock()->height();
    const std::optional<std::vector<LayerPtr>> pushed =
        applyTextWrap({text, circle("c", QRectF(0, 0, 160, 160))}, 0, noOutlines());
    ASSERT_TRUE(pushed);
    const TextLayer& wrapped = textAt(*pushed, 0);
    EXPECT_FALSE(wrapped.fields().wrapObstacles.empty());
    EXPECT_GT(wrapped.bounds().height(), plain + 10) << "lines beside the circle are narrower";
    EXPECT_NEAR(wrapped.bounds().height(), wrapped.layoutBlock()->height(), 0.5);

    const std::optional<std::vector<LayerPtr>> freed = applyTextWrap({pushed->at(0)}, 0, noOutlines());
    ASSERT_TRUE(freed);
    EXPECT_TRUE(textAt(*freed, 0).fields().wrapObstacles.empty());
    EXPECT_NEAR(textAt(*freed, 0).bounds().height(), plain, 0.5);

    const std::shared_ptr<const TextLayer> fixed = paragraph("f", QRectF(0, 0, 240, 50), true);
    const std::optional<std::vector<LayerPtr>> below =
        applyTextWrap({fixed, circle("low", QRectF(0, 58, 40, 40))}, 0, noOutlines());
    EXPECT_EQ(below, std::nullopt) << "a fixed-height text ignores obstacles below its bottom";
}

}  // namespace
}  // namespace vd
