// Mask projection: which layers have an active mask, and where its plane lands.
#include "layers/mask/mask_projection.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

// A masked kind; the anchor rule and the space are what the kinds differ in.
class MaskedLayer : public EditorLayerKind<MaskedLayer> {
  public:
    // By default the layer states no anchor and its mask is not in local space; each test sets
    // only what it is about.
    MaskedLayer(QRectF bounds, std::optional<LayerMask> mask, std::optional<QRectF> anchor = {}, bool local = false)
        : EditorLayerKind(LayerCommon{.id = "m", .bounds = bounds}),
          _mask(std::move(mask)),
          _anchor(anchor),
          _local(local) {}
    std::string_view kindName() const override { return "masked"; }
    void render(Canvas&, const LayerRenderContext&) const override {}
    // Points into the layer's own optional, so the pointer is good only while the layer lives.
    // Null means the layer has no mask.
    const LayerMask* mask() const override { return _mask ? &*_mask : nullptr; }
    std::optional<QRectF> maskAnchor() const override { return _anchor; }
    bool maskInLocalSpace() const override { return _local; }

  private:
    // Fixed answers will do, since these tests never compare or hash two layers.
    bool equalsOwn(const EditorLayer&) const override { return true; }
    size_t hashOwn() const override { return 0; }
    std::optional<LayerMask> _mask;
    std::optional<QRectF> _anchor;
    bool _local;
};

// Four bytes fill the 2 x 2 size, which LayerMask insists on. Projection is about rectangles, so
// the tests vary only the anchor rectangle.
LayerMask plane(QRectF anchorRect) {
    return LayerMask(QByteArray(4, '\xFF'), 2, 2, anchorRect);
}

TEST(MaskProjection, ImageWithoutCropMapsTheSourceRectangleOntoItsBounds) {
    const QRectF source(0, 0, 400, 300);
    const MaskedLayer image(QRectF(0, 0, 200, 150), plane(source), source);
    const std::optional<ActiveMask> active = activeMaskOf(image);
    ASSERT_TRUE(active);
    EXPECT_EQ(active->anchor, source);
    // The 400 x 300 source maps onto bounds of 200 x 150, a factor of 0.5 on both axes. The mask
    // covers the whole source, so it lands on the whole bounds.
    EXPECT_EQ(maskDestRectOf(image, *active->mask, active->anchor), QRectF(0, 0, 200, 150));
}

TEST(MaskProjection, OwnAnchorCoversTheBoundsWhateverTheRectangleAndLocalMasksStayPut) {
    const MaskedLayer generator(QRectF(5, 5, 50, 40), plane(QRectF(-300, 70, 9, 3)));
    const std::optional<ActiveMask> active = activeMaskOf(generator);
    ASSERT_TRUE(active);
    // The layer states no anchor, so even a rectangle far outside the bounds, at (-300, 70), is
    // stretched to cover them exactly.
    EXPECT_EQ(maskDestRectOf(generator, *active->mask, active->anchor), QRectF(5, 5, 50, 40));
    const MaskedLayer adjustment(QRectF(0, 0, 10, 10), plane(QRectF(3, 4, 5, 6)), std::nullopt, true);
    // A local mask is not mapped: its rectangle comes back unchanged whatever usable anchor is
    // passed. An anchor without width still gives an empty rectangle, as the next line shows.
    EXPECT_EQ(maskDestRectOf(adjustment, *adjustment.mask(), QRectF(0, 0, 1, 1)), QRectF(3, 4, 5, 6));
    EXPECT_EQ(maskDestRectOf(adjustment, *adjustment.mask(), QRectF(0, 0, 0, 1)), QRectF(0, 0, 0, 0));
}

TEST(MaskProjection, NoActiveMaskWhenAbsentDisabledOrWithoutArea) {
    EXPECT_FALSE(activeMaskOf(MaskedLayer(QRectF(0, 0, 1, 1), std::nullopt)));
    const MaskedLayer disabled(QRectF(0, 0, 1, 1), plane(QRectF(0, 0, 1, 1)).copyWith({}, false));
    EXPECT_FALSE(activeMaskOf(disabled));
    EXPECT_TRUE(disabled.mask());  // still on the layer
    EXPECT_FALSE(activeMaskOf(MaskedLayer(QRectF(0, 0, 1, 1), plane(QRectF(0, 0, 0, 5)))));
    // Here the mask's own rectangle is usable and the layer's anchor has a negative height. The
    // line above is the reverse case, so both rectangles need an area.
    EXPECT_FALSE(activeMaskOf(MaskedLayer(QRectF(0, 0, 1, 1), plane(QRectF(0, 0, 5, 5)), QRectF(0, 0, 5, -1))));
}

}  // namespace
}  // namespace vd
