// The layer base: copying through the shared fields, equality by kind and value, and the
// paint and render bounds under each deformation and effect.
#include "layers/base/editor_layer.h"

#include "layers/base/layer_seams.h"
#include "layers/warp/warp_geometry.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace vd {
namespace {

// A kind as later steps write them: own fields, the deformations it carries, nothing in the base.
class DeformableLayer : public EditorLayerKind<DeformableLayer> {
  public:
    struct Deformations {
        std::optional<WarpSpec> warp;
        std::optional<PuppetSpec> puppet;
        std::optional<DistortQuad> quad;
        std::optional<PerspectiveWarpSpec> perspective;
        SurfaceMeshPtr mesh;
    };

    DeformableLayer(LayerCommon common, Deformations deformations, int tint = 0)
        : EditorLayerKind(std::move(common)), _deformations(std::move(deformations)), _tint(tint) {}

    std::string_view kindName() const override { return "test"; }
    void render(Canvas&, const LayerRenderContext&) const override {}
    const WarpSpec* warp() const override { return _deformations.warp ? &*_deformations.warp : nullptr; }
    const PuppetSpec* puppet() const override { return _deformations.puppet ? &*_deformations.puppet : nullptr; }
    const DistortQuad* distortQuad() const override { return _deformations.quad ? &*_deformations.quad : nullptr; }
    const PerspectiveWarpSpec* perspectiveWarp() const override {
        return _deformations.perspective ? &*_deformations.perspective : nullptr;
    }
    const SurfaceMesh* surfaceMesh() const override { return _deformations.mesh.get(); }

  private:
    bool equalsOwn(const EditorLayer& other) const override {
        return _tint == static_cast<const DeformableLayer&>(other)._tint;
    }
    size_t hashOwn() const override { return static_cast<size_t>(_tint); }

    Deformations _deformations;
    int _tint;
};

class OtherLayer : public EditorLayerKind<OtherLayer> {
  public:
    using EditorLayerKind::EditorLayerKind;
    explicit OtherLayer(LayerCommon common) : EditorLayerKind(std::move(common)) {}
    std::string_view kindName() const override { return "other"; }
    void render(Canvas&, const LayerRenderContext&) const override {}

  private:
    bool equalsOwn(const EditorLayer&) const override { return true; }
    size_t hashOwn() const override { return 0; }
};

// Stands in for the effects renderer: each enabled glow reaches as far as its blur, and the
// provider sees the whole list at once.
double glowReach(const std::vector<LayerEffect>& effects, double, double) {
    double reach = 0;
    for (const LayerEffect& effect : effects)
        if (const auto* glow = effect.get<OuterGlowEffect>(); glow != nullptr && glow->isEnabled)
            reach = std::max(reach, glow->blur);
    return reach;
}

LayerEffect glow(bool enabled, double blur) {
    return OuterGlowEffect{.id = "g", .isEnabled = enabled, .blur = blur};
}

struct BoxMesh : SurfaceMesh {
    explicit BoxMesh(QRectF box) : box(box) {}
    QRectF envelope() const override { return box; }
    bool equals(const SurfaceMesh& other) const override { return &other == this; }
    size_t hash() const override { return 1; }
    QRectF box;
};

LayerCommon common(QRectF bounds = QRectF(0, 0, 100, 50)) {
    LayerCommon c;
    c.id = "L1";
    c.name = "Layer";
    c.bounds = bounds;
    return c;
}

const QRectF kBox(0, 0, 100, 50);

QRectF paintBoundsWith(DeformableLayer::Deformations deformations) {
    return DeformableLayer(common(), std::move(deformations)).paintBounds();
}

std::optional<QRectF> fixedPuppetEnvelope(const EditorLayer&) {
    return QRectF(-7, -7, 10, 10);
}

TEST(EditorLayer, CopyingKeepsTheKindItsOwnFieldsPivotAndPreview) {
    LayerCommon base = common();
    base.pivotNormalized = QPointF(0.2, 0.8);
    base.isPreview = true;
    base.extendedBlend = ExtendedBlendMode::divide;
    const DeformableLayer layer(base, {}, 7);
    const LayerPtr copy = layer.copyWithCommon(layer.common().copyWith(
        std::nullopt, std::string("Renamed"), false, {}, 0.5, {}, BlendMode::multiply, ExtendedBlendMode::hardMix, {},
        {}, {}, {}, {}, std::string("link"), {}, {}, /*clearExtendedBlend=*/true));
    ASSERT_EQ(typeid(*copy), typeid(DeformableLayer));
    EXPECT_EQ(copy->name(), "Renamed");
    EXPECT_FALSE(copy->isVisible());
    EXPECT_EQ(copy->common().opacity, 0.5);
    EXPECT_FALSE(copy->common().extendedBlend);  // the clear flag wins
    EXPECT_EQ(copy->common().linkId, "link");
    EXPECT_EQ(copy->common().pivotNormalized, QPointF(0.2, 0.8));
    EXPECT_TRUE(copy->common().isPreview);
    EXPECT_TRUE(copy->equals(*layer.copyWithCommon(copy->common())));
    EXPECT_FALSE(copy->equals(layer));
    EXPECT_FALSE(DeformableLayer(common(), {}, 1).equals(DeformableLayer(common(), {}, 2)));
    EXPECT_FALSE(DeformableLayer(common(), {}).equals(OtherLayer(common())));
    EXPECT_EQ(DeformableLayer(common(), {}, 3).hash(), DeformableLayer(common(), {}, 3).hash());
    EXPECT_THROW(layer.common().copyWith({}, {}, {}, {}, std::nan("")), std::invalid_argument);
}

TEST(EditorLayerBounds, WithoutDeformationsOrEffectsEveryBoundIsTheBox) {
    const DeformableLayer plain(common(), {});
    EXPECT_EQ(plain.paintBounds(), kBox);
    EXPECT_EQ(plain.rasterBounds(), kBox);
    EXPECT_EQ(plain.renderBounds(), kBox);
    EXPECT_FALSE(plain.hasActiveEffects());

    LayerCommon withEffects = common();
    withEffects.effects = {glow(false, 30)};
    EXPECT_FALSE(OtherLayer(withEffects).hasActiveEffects());
    EXPECT_EQ(OtherLayer(withEffects).renderBounds(), kBox);
    withEffects.effects.push_back(glow(true, 4));
    EXPECT_TRUE(OtherLayer(withEffects).hasActiveEffects());
    EXPECT_EQ(OtherLayer(withEffects).renderBounds(), kBox);  // no renderer installed: no reach
    setEffectReachProvider(glowReach);
    EXPECT_EQ(OtherLayer(withEffects).renderBounds(), QRectF(-4, -4, 108, 58));
    setEffectReachProvider([](const std::vector<LayerEffect>&, double, double) { return std::nan(""); });
    EXPECT_EQ(OtherLayer(withEffects).renderBounds(), kBox);
    setEffectReachProvider(nullptr);
}

TEST(EditorLayerBounds, EachDeformationGrowsThePaintedArea) {
    // A surface mesh replaces the box even when it lies inside it.
    EXPECT_EQ(paintBoundsWith({.mesh = std::make_shared<BoxMesh>(QRectF(10, 10, 20, 20))}), QRectF(10, 10, 20, 20));
    // A perspective warp without planes is ignored; with one it grows the box.
    EXPECT_EQ(paintBoundsWith({.perspective = PerspectiveWarpSpec{}}), kBox);
    const PerspectiveWarpSpec plane{
        {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0, 0}, {1.5, 0}, {1, 1}, {0, 1}}, {PwPlane{0, 1, 2, 3}}};
    EXPECT_EQ(paintBoundsWith({.perspective = plane}), QRectF(0, 0, 150, 50));
    // A quad within its identity tolerance leaves the box alone.
    EXPECT_EQ(paintBoundsWith({.quad = DistortQuad{}.copyWith(QPointF(-0.00005, 0))}), kBox);
    EXPECT_EQ(paintBoundsWith({.quad = DistortQuad{}.copyWith(QPointF(-0.1, 0))}), QRectF(-10, 0, 110, 50));
    // An active warp takes its envelope over the box.
    const WarpSpec arcLower = WarpSpec{}.copyWith(WarpStyle::arcLower, 1.0);
    EXPECT_EQ(paintBoundsWith({.warp = arcLower}), warpEnvelope(kBox, arcLower));
    EXPECT_EQ(paintBoundsWith({.warp = WarpSpec{}}), kBox);
}

TEST(EditorLayerBounds, AnActivePuppetWithAnEnvelopeOverridesTheWarp) {
    const PuppetSpec moved{
        {PuppetPin{{0.5, 0.5}, {0.9, 0.5}}}, PuppetMode::normal, PuppetDensity::normal, 0, {{{0, 0}, {1, 0}, {0, 1}}}};
    const WarpSpec arcLower = WarpSpec{}.copyWith(WarpStyle::arcLower, 1.0);
    // Without an envelope from the warp subsystem the warp still applies.
    EXPECT_EQ(paintBoundsWith({.warp = arcLower, .puppet = moved}), warpEnvelope(kBox, arcLower));
    setPuppetEnvelopeProvider(&fixedPuppetEnvelope);
    EXPECT_EQ(paintBoundsWith({.warp = arcLower, .puppet = moved}), QRectF(-7, -7, 107, 57));
    // A puppet at rest is not active.
    EXPECT_EQ(paintBoundsWith({.puppet = PuppetSpec{}}), kBox);
    setPuppetEnvelopeProvider(nullptr);
}

}  // namespace
}  // namespace vd
