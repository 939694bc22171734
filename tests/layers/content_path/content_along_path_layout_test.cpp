// Where the copies of a content-along-path layer go, and the layer's derived bounds.
#include "layers/content_path/content_along_path_layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vd {
namespace {

VectorPath line(QPointF a, QPointF b) {
    return VectorPath{{PathAnchor{a}, PathAnchor{b}}, false};
}

std::vector<double> xs(const ContentPathLayout& layout) {
    std::vector<double> out;
    for (const PlacedCopy& copy : layout.copies) out.push_back(copy.position.x());
    return out;
}

// The path is measured by sampling, so positions agree to a hundredth of a unit.
void expectXs(const ContentPathLayout& layout, const std::vector<double>& expected) {
    const std::vector<double> actual = xs(layout);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 0.01) << i;
}

TEST(ContentAlongPathLayout, CountAndSpacingSpreadCopiesBetweenTheOffsets) {
    const VectorPath path = line({0, 0}, {100, 0});
    ContentPathParams p;
    p.count = 5;
    expectXs(layoutContentAlongPath(path, QSizeF(10, 10), p), {0, 25, 50, 75, 100});
    p.count = 1;
    expectXs(layoutContentAlongPath(path, QSizeF(10, 10), p), {50});
    p.mode = ContentSpacingMode::spacing;
    p.spacingPx = 30;
    p.startOffset = 10;
    p.endOffset = 20;
    expectXs(layoutContentAlongPath(path, QSizeF(10, 10), p), {10, 40, 70});
    p.startOffset = 90;  // nothing is left between the offsets
    EXPECT_TRUE(layoutContentAlongPath(path, QSizeF(10, 10), p).isEmpty());
    // A spacing of 0 steps by 1 and stops at the cap.
    p = ContentPathParams{};
    p.mode = ContentSpacingMode::spacing;
    p.spacingPx = 0;
    EXPECT_EQ(layoutContentAlongPath(line({0, 0}, {1e6, 0}), QSizeF(1, 1), p).copies.size(),
              static_cast<size_t>(kMaxContentCopies));
    EXPECT_TRUE(layoutContentAlongPath(VectorPath{{PathAnchor{{0, 0}}}, false}, QSizeF(1, 1), p).isEmpty());
    // Count 3 on 300 units reaches both ends; spacing 100 on 250 stops short of the end; spacing
    // 0 puts a copy on every unit.
    p = ContentPathParams{};
    p.count = 3;
    expectXs(layoutContentAlongPath(line({0, 0}, {300, 0}), QSizeF(1, 1), p), {0, 150, 300});
    p.mode = ContentSpacingMode::spacing;
    p.spacingPx = 100;
    expectXs(layoutContentAlongPath(line({0, 0}, {250, 0}), QSizeF(1, 1), p), {0, 100, 200});
    p.spacingPx = 0;
    expectXs(layoutContentAlongPath(line({0, 0}, {4, 0}), QSizeF(1, 1), p), {0, 1, 2, 3, 4});
}

TEST(ContentAlongPathLayout, CopiesTurnWithThePathAndShiftAcrossIt) {
    ContentPathParams p;
    p.count = 1;
    p.perpendicularOffset = 5;
    p.itemScale = 2;
    const ContentPathLayout down = layoutContentAlongPath(line({0, 0}, {0, 100}), QSizeF(10, 4), p);
    ASSERT_EQ(down.copies.size(), 1u);
    EXPECT_NEAR(down.copies[0].rotation, std::numbers::pi / 2, 1e-9);
    EXPECT_NEAR(down.copies[0].position.x(), -5, 1e-9);
    EXPECT_NEAR(down.copies[0].position.y(), 50, 1e-9);
    // The item (20 x 8 once scaled) turned upright about its centre.
    EXPECT_NEAR(down.bounds.width(), 8, 1e-9);
    EXPECT_NEAR(down.bounds.height(), 20, 1e-9);
}

// A plain layer standing in for the image template; the codec is what insists on an image.
class StubLayer : public EditorLayerKind<StubLayer> {
  public:
    explicit StubLayer(LayerCommon common) : EditorLayerKind(std::move(common)) {}
    std::string_view kindName() const override { return "image"; }
    void render(Canvas&, const LayerRenderContext&) const override {}

  private:
    bool equalsOwn(const EditorLayer&) const override { return true; }
    size_t hashOwn() const override { return 0; }
};

TEST(ContentAlongPathLayer, BoundsComeFromTheLayoutOrThePath) {
    LayerCommon item;
    item.id = "T";
    item.name = "Item";
    item.bounds = QRectF(0, 0, 10, 10);
    LayerCommon common;
    common.id = "C";
    common.name = "Along";
    common.bounds = QRectF(0, 0, 999, 999);
    ContentAlongPathFields fields;
    fields.path = line({0, 0}, {100, 0});
    fields.itemTemplate = std::make_shared<StubLayer>(item);
    fields.params.followPath = false;
    const ContentAlongPathLayer layer(common, fields);
    EXPECT_EQ(layer.bounds(), QRectF(-5, -5, 110, 10));
    // A copy cannot set the bounds the path and template give.
    common.bounds = QRectF(0, 0, 1, 1);
    EXPECT_EQ(layer.copyWithCommon(common)->bounds(), QRectF(-5, -5, 110, 10));
    fields.path = VectorPath{};
    EXPECT_EQ(ContentAlongPathLayer(common, fields).bounds(), QRectF(0, 0, 1, 1));
    fields.itemTemplate = nullptr;
    EXPECT_THROW(ContentAlongPathLayer(common, fields), std::invalid_argument);
}

}  // namespace
}  // namespace vd
