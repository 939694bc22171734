// Masks, clip chains, adjustment layers and deformations painted through the compositor.
#include "compositor_test_support.h"
#include "engine/compositor/adjustment_layer_painter.h"
#include "engine/compositor/compositor_seams.h"
#include "engine/compositor/deformation_renderers.h"
#include "engine/compositor/layer_compositor_install.h"
#include "engine/compositor/mask_compositor_install.h"
#include "engine/compositor/masked_body_painter.h"
#include "engine/mask/layer_mask_cache.h"
#include "engine/mask/mask_drawn_scale.h"
#include "layers/adjustment_layer/adjustment_layer.h"
#include "layers/base/layer_seams.h"
#include "layers/distort/distort_quad.h"
#include "layers/mask/layer_mask.h"
#include "layers/mask/mask_codec.h"
#include "layers/mask/mask_projection.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vd::mask_compositor_test {
namespace {

using test::composite;
using test::solid;

// All four are opaque, so an alpha below 255 in a result comes from a mask, an opacity or missing
// cover. Under the test grade red turns to cyan, 0xFF00FFFF.
constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;

// Only the presence of a mesh matters here: the renderer installed by the test does not read it.
// All instances are equal, and the constant hash agrees with that.
class StubMesh : public SurfaceMesh {
  public:
    QRectF envelope() const override { return QRectF(0, 0, 10, 10); }
    bool equals(const SurfaceMesh&) const override { return true; }
    size_t hash() const override { return 1; }
};

// A solid colour over its bounds that carries a mask, and optionally deformations.
class MaskedSolid : public EditorLayerKind<MaskedSolid> {
  public:
    static constexpr std::string_view kind = "test_masked_solid";
    MaskedSolid(LayerCommon common, std::uint32_t argb, std::optional<LayerMask> mask,
                std::optional<DistortQuad> quad = std::nullopt, SurfaceMeshPtr mesh = nullptr)
        : EditorLayerKind(std::move(common)), _argb(argb), _mask(std::move(mask)), _quad(quad), _mesh(std::move(mesh)) {}
    std::string_view kindName() const override { return kind; }
    // Draws the plain colour and applies neither mask nor deformation. Those are offered through
    // the accessors below, so whatever the tests see of them is the compositor's work.
    void render(Canvas& canvas, const LayerRenderContext&) const override { canvas.drawRect(bounds(), Paint::fill(_argb)); }
    // Points into the layer itself and is valid only as long as the layer lives; null means there
    // is no mask. The quad and the mesh are handed out in the same way.
    const LayerMask* mask() const override { return _mask ? &*_mask : nullptr; }
    std::optional<QRectF> maskAnchor() const override { return bounds(); }
    const DistortQuad* distortQuad() const override { return _quad ? &*_quad : nullptr; }
    const SurfaceMesh* surfaceMesh() const override { return _mesh.get(); }

  private:
    // Passes on every field of its own; one left out would silently vanish from a copy made with
    // changed common fields.
    LayerPtr withCommon(LayerCommon common) const override {
        return std::make_shared<MaskedSolid>(std::move(common), _argb, _mask, _quad, _mesh);
    }
    // Identity counts as equality: two layers built alike still differ. The hash may therefore
    // repeat for layers of one colour without breaking the rule that equal layers hash alike.
    bool equalsOwn(const EditorLayer& other) const override { return this == &other; }
    size_t hashOwn() const override { return _argb; }

    std::uint32_t _argb;
    std::optional<LayerMask> _mask;
    std::optional<DistortQuad> _quad;
    SurfaceMeshPtr _mesh;
};

// A plane of width x 1 columns: the left half hidden, the right half at value.
LayerMask halfMask(const QRectF& anchor, std::uint8_t value, int width = 10) {
    QByteArray plane(width, char(0));
    // At the default width columns 0 to 4 stay 0 and 5 to 9 get the value. The single row is
    // stretched over the anchor's height, so tests vary only x: 2 is hidden, 8 is shown.
    for (int x = width / 2; x < width; ++x) plane[x] = char(value);
    return LayerMask(plane, width, 1, anchor);
}

LayerPtr masked(const std::string& id, const QRectF& bounds, std::uint32_t argb, std::optional<LayerMask> mask,
                std::function<void(LayerCommon&)> tweak = {}) {
    LayerCommon common = test::commonOf(id, bounds);
    // Must run before the common fields are moved into the layer; an empty function is skipped,
    // since calling it would throw.
    if (tweak) tweak(common);
    return std::make_shared<MaskedSolid>(std::move(common), argb, std::move(mask));
}

LayerPtr adjustment(const std::string& id, double opacity = 1, std::optional<LayerMask> mask = std::nullopt,
                    bool clip = false) {
    LayerCommon common = test::commonOf(id, QRectF());
    common.opacity = opacity;
    common.clipToBelow = clip;
    ImageAdjustments adjustments;
    // Any amount that changes the picture will do, because the fixture's grader inverts colours
    // whatever the layer holds. Zero would make the layer an identity, which counts as no
    // adjustment.
    adjustments.brightness = 0.5;
    return std::make_shared<AdjustmentLayer>(std::move(common), AdjustmentKind::brightnessContrast, adjustments,
                                             std::move(mask));
}

// A test grade: every colour inverted.
AdjustmentGrade invert(const AdjustmentLayer&) {
    return [](const QImage& image) -> std::optional<QImage> {
        // Inversion needs colours that are not multiplied by alpha. Red at alpha 128 is stored
        // premultiplied as (128, 0, 0); inverting that gives (127, 255, 255), more than its alpha
        // allows. Converted first, it becomes cyan at alpha 128.
        QImage graded = image.convertToFormat(QImage::Format_RGBA8888);
        // InvertRgb leaves the alpha alone, so the graded picture keeps the shape of its source.
        graded.invertPixels(QImage::InvertRgb);
        return graded.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    };
}

// Each test gets an empty mask cache of its own, connected to the compositor for the length of the
// test. Painting looks masks up there by layer id, so a test first warms the cache with its layers
// and then composites them.
class MaskCompositorTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        installLayerCompositor();
        installMaskCompositor();
    }
    void SetUp() override {
        setCompositorMaskCache(&cache);
        setAdjustmentGrader(invert);
        // Saved after the suite's installation, so restoring brings back the installed compositor
        // and drops only what one test replaced.
        saved = CompositorSeams::current();
    }
    void TearDown() override {
        // The compositor holds a plain pointer to a member of this fixture, so it has to be
        // cleared before the fixture is destroyed.
        setCompositorMaskCache(nullptr);
        setAdjustmentGrader({});
        DeformationRenderers::install({});
        CompositorSeams::install(saved);
        setEffectReachProvider(nullptr);
    }
    // Encodes the masks of the layers so that the next paint finds them.
    void warm(const std::vector<LayerPtr>& layers) {
        // Waits for each mask in turn and drops the image, since what counts is the entry left in
        // the cache. Layers without a mask are passed over.
        for (const LayerPtr& layer : layers)
            if (const LayerMask* mask = layer->mask()) static_cast<void>(test::settle(cache.decodeFor(layer->id(), *mask)));
    }
    LayerMaskCache cache;
    CompositorSeams saved;
};

TEST_F(MaskCompositorTest, AMaskHidesTheBodyOnceReadyAndNeverWaits) {
    const LayerPtr layer = masked("m", QRectF(0, 0, 10, 4), kRed, halfMask(QRectF(0, 0, 10, 4), 255));
    // This first paint finds nothing in the cache and returns at once with the whole body, so even
    // x = 2, in the hidden half, is red.
    EXPECT_EQ(composite({layer}, QSize(10, 4)).pixelColor(2, 2).rgba(), kRed) << "unmasked while the alpha is prepared";
    warm({layer});
    const QImage image = composite({layer}, QSize(10, 4));
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);
    EXPECT_EQ(image.pixelColor(8, 2).rgba(), kRed);
}

// A side x side plane: a disc crossed by stripes `period` pixels apart, each a third as opaque
// over `dim` of them; soft-rimmed (its edge ramps over 51 pixels) or hard.
QByteArray stripedDisc(int side, bool soft, int period, int dim) {
    // The bytes may start out undefined because the loops write every one of them.
    QByteArray plane(qsizetype(side) * side, Qt::Uninitialized);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Distance from the middle of the plane to the middle of the pixel, as a share of the
            // side, so the disc keeps its proportions at any size.
            const double r = std::hypot(x + 0.5 - side / 2.0, y + 0.5 - side / 2.0) / side;
            // The soft rim falls from 255 at r = 0.425 to 0 at 0.45, a fortieth of the side: 51
            // pixels of 2048. The hard disc switches at 0.44.
            const int disc = soft ? std::clamp(int(std::lround((0.45 - r) * 255 * 40)), 0, 255) : r < 0.44 ? 255 : 0;
            // Summing x and y makes the stripes diagonal. With period 96 and dim 24 a quarter of
            // them is dimmed, from 255 to 85.
            plane[qsizetype(y) * side + x] = char((x + y) % period < dim ? disc / 3 : disc);
        }
    return plane;
}

// The layers are laid out in document units while the image has size * scale pixels: 64 units at 4
// give 256. Scaling the canvas is what makes the compositor see the larger drawing scale.
QImage compositeAt(const LayerPtr& layer, QSizeF size, double scale) {
    QImage image = test::transparent((size * scale).toSize());
    Canvas canvas(image);
    canvas.scale(scale);
    paintLayerSiblings(canvas, {layer}, size, {}, {});
    return image;
}

struct AlphaGap {
    int largest = 0;
    double mean = 0;
    double coverage = 0;  // the second's summed alpha over the first's, less 1
};

// Both images must have the same size, as b is read at a's coordinates, and a must show something,
// as its summed alpha is the divisor. A coverage of 0.01 means that b shows one percent more than
// a.
AlphaGap alphaGap(const QImage& a, const QImage& b) {
    AlphaGap gap;
    double sumA = 0, sumB = 0, total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int alphaA = qAlpha(a.pixel(x, y)), alphaB = qAlpha(b.pixel(x, y));
            gap.largest = std::max(gap.largest, std::abs(alphaA - alphaB));
            total += std::abs(alphaA - alphaB);
            sumA += alphaA;
            sumB += alphaB;
        }
    gap.mean = total / (double(a.width()) * a.height());
    gap.coverage = sumB / sumA - 1;
    return gap;
}

TEST_F(MaskCompositorTest, AMaskDrawnSmallerThanStoredCompositesAsItsWholePlaneDid) {
    // 2048 stored pixels over 64 units, drawn at 4 pixels a unit: 256 pixels, an eighth.
    constexpr int kSide = 2048;
    const QRectF bounds(0, 0, 64, 64);
    // Growth and shrinkage keep the plane's anti-aliasing, which at the drawn size is a pixel or
    // two where the whole plane's was a few stored pixels: their edges come out softer, in place.
    struct Case {
        const char* name;
        double feather;
        int contractExpand;
        int largestGap;  // of 255, in the composite's alpha
        double meanGap;
        double coverage;  // share of the area shown
    };
    for (const Case& c :
         {Case{"plain", 0, 0, 2, 0.2, 0.002}, Case{"feathered", 40, 0, 3, 1, 0.002},
          Case{"grown past the square element", 0, 24, 255, 4, 0.01}, Case{"shrunk", 0, -20, 255, 10, 0.08},
          Case{"grown by a fraction of a drawn pixel", 0, 2, 255, 3, 0.02}}) {
        // Feathering and plain drawing are compared on a soft rim with narrow stripes; growing and
        // shrinking move edges, so they get a hard rim and wider stripes.
        const bool fine = c.contractExpand == 0;
        const LayerMask plane(fine ? stripedDisc(kSide, true, 96, 24) : stripedDisc(kSide, false, 256, 96), kSide,
                              kSide, bounds);
        const auto settled = [&](const LayerMask& mask) {
            // The empty arguments keep the mask's other settings. Both layers go through this, so
            // they share feather and growth and differ only in how their plane is stored and at
            // which scale it is prepared.
            return mask.copyWith({}, {}, {}, {}, c.feather, c.contractExpand);
        };
        const LayerPtr whole = masked("whole", bounds, kRed, settled(plane));
        const LayerPtr drawn = masked("drawn", bounds, kRed,
                                      settled(LayerMask::encoded(MaskCodec::encodePng(plane), kSide, kSide, bounds)));
        // The whole plane encoded, as every mask was before; the drawn one at the size this paint asks.
        const MaskImagePtr full = test::settle(cache.decodeFor("whole", *whole->mask(), 1));
        const MaskImagePtr small =
            test::settle(cache.decodeFor("drawn", *drawn->mask(), maskDrawnScale(*drawn, *activeMaskOf(*drawn), 4)));
        // Without these two checks the comparison could pass for the wrong reason, with both masks
        // prepared at the same size.
        ASSERT_EQ(full->size(), QSize(kSide, kSide)) << c.name;
        ASSERT_EQ(small->size(), QSize(256, 256)) << c.name;
        // Both are painted at 4 pixels a unit, and the ids "whole" and "drawn" select the two
        // prepared masks. The order matters for the sign: a positive coverage means the small mask
        // shows more.
        const AlphaGap gap = alphaGap(compositeAt(whole, bounds.size(), 4), compositeAt(drawn, bounds.size(), 4));
        // For the grown and shrunk cases 255 lets single edge pixels differ completely; there the
        // mean and the coverage are the real limits.
        EXPECT_LE(gap.largest, c.largestGap) << c.name;
        EXPECT_LE(gap.mean, c.meanGap) << c.name;
        EXPECT_LE(std::abs(gap.coverage), c.coverage) << c.name;
        // The next case uses the same two ids with other masks, so it has to start from an empty
        // cache.
        cache.clear();
    }
}

TEST_F(MaskCompositorTest, AMaskThatHidesEffectsMasksOnceAndCarriesItsEdgePixelsOutwards) {
    // The effects stand-in paints a shadow 6 px right of the body, beyond the mask's rectangle.
    CompositorSeams seams = CompositorSeams::current();
    // The shadow spans x from 10 to 16 and the body 0 to 10. They do not overlap, so x = 14 shows
    // the shadow alone and x = 8 the body alone.
    seams.renderWithEffects = [](Canvas& canvas, const EffectPaintRequest& request) {
        canvas.drawRect(QRectF(10, 0, 6, 4), Paint::fill(kBlue));
        request.body(canvas);
    };
    CompositorSeams::install(seams);
    setEffectReachProvider([](const std::vector<LayerEffect>&, double, double) { return 6.0; });
    const LayerEffect shadow{DropShadowEffect{}};
    const auto layerWith = [&](bool hides) {
        return masked("fx", QRectF(0, 0, 10, 4), kRed, halfMask(QRectF(0, 0, 10, 4), 128), [&](LayerCommon& c) {
            c.effects = {shadow};
            c.blending.maskHidesEffects = hides;
        });
    };
    const LayerPtr hiding = layerWith(true);
    ASSERT_TRUE(hiding->hasActiveEffects());
    warm({hiding});
    const QImage image = composite({hiding}, QSize(16, 4));
    // Applying the mask to the body and again to the finished picture would give 255 * 0.5 * 0.5,
    // about 64.
    EXPECT_NEAR(image.pixelColor(8, 2).alpha(), 128, 2) << "a 50 % edge leaves the body at 50 %, not 25 %";
    // Column 1 lies in the half of the mask that is 0, which hides the body completely.
    EXPECT_EQ(image.pixelColor(1, 2).alpha(), 0);
    // x = 14 is outside the mask's rectangle, which ends at 10. The opaque shadow comes out at 128
    // because the last column's value continues to the right.
    EXPECT_NEAR(image.pixelColor(14, 2).alpha(), 128, 2) << "past the mask the edge pixel's alpha holds";

    const LayerPtr plain = layerWith(false);
    warm({plain});
    // Now the mask acts on the body alone: the shadow keeps its full alpha at x = 14, while the
    // body at x = 8 is still halved.
    const QImage unhidden = composite({plain}, QSize(16, 4));
    EXPECT_EQ(unhidden.pixelColor(14, 2).rgba(), kBlue) << "effects unmasked";
    EXPECT_NEAR(unhidden.pixelColor(8, 2).alpha(), 128, 2);
}

TEST_F(MaskCompositorTest, ClipChainsGroupTheirOpacityFollowTheMaskAndHideWithTheirBase) {
    const auto chain = [](bool grouped, bool visible) {
        // The base covers x from 0 to 10 and the clipped layer 5 to 15, so 7 lies in both and 12
        // only in the clipped layer.
        return std::vector<LayerPtr>{
            solid("base", QRectF(0, 0, 10, 4), kRed,
                  [&](LayerCommon& c) {
                      c.opacity = 0.5;
                      c.isVisible = visible;
                      c.blending.blendClippedAsGroup = grouped;
                  }),
            solid("clipped", QRectF(5, 0, 10, 4), kGreen, [](LayerCommon& c) { c.clipToBelow = true; })};
    };
    // Opaque green first covers the red inside the chain, then the base's 0.5 fades the result
    // once. That is why no red is left at x = 7 although the alpha is only a half.
    const QImage grouped = composite(chain(true, true), QSize(16, 4));
    EXPECT_NEAR(grouped.pixelColor(7, 2).alphaF(), 0.5, 0.01) << "base and clipped layer together at 0.5";
    EXPECT_EQ(grouped.pixelColor(7, 2).red(), 0);
    EXPECT_EQ(grouped.pixelColor(12, 2).alpha(), 0) << "nothing outside the base";
    const QImage ungrouped = composite(chain(false, true), QSize(16, 4));
    // Here the 0.5 belongs to the base alone. The clipped layer follows the base's shape, not its
    // opacity, so opaque green brings the alpha to nearly 255.
    EXPECT_GT(ungrouped.pixelColor(7, 2).alpha(), 250) << "the clipped layer at its own opacity over the base";
    EXPECT_EQ(composite(chain(true, false), QSize(16, 4)).pixelColor(7, 2).alpha(), 0) << "an invisible base hides all";

    const std::vector<LayerPtr> soft{
        masked("mbase", QRectF(0, 0, 10, 4), kRed, halfMask(QRectF(0, 0, 10, 4), 128)),
        solid("over", QRectF(0, 0, 10, 4), kGreen, [](LayerCommon& c) { c.clipToBelow = true; })};
    warm(soft);
    // The masked base covers 0.5, and the clipped green, cut by the same soft edge, covers half of
    // what is there: 0.5 + 0.5 * 0.5 = 0.75, or 191.
    const QColor edge = composite(soft, QSize(10, 4)).pixelColor(8, 2);
    // Half the base, and the clipped layer at half over it.
    EXPECT_NEAR(edge.alpha(), 191, 2) << "the mask's soft edge carries to the clipped layer";
    // Green contributes 0.5 of the total 0.75, which is 0.667 once divided by the alpha, or 170.
    EXPECT_NEAR(edge.green(), 170, 2);
    // Where the mask hides the base the clipped layer disappears too, although it has no mask
    // itself.
    EXPECT_EQ(composite(soft, QSize(10, 4)).pixelColor(2, 2).alpha(), 0);
}

TEST_F(MaskCompositorTest, AnAdjustmentInAChainGradesOnlyItsBase) {
    // The order decides who is graded: the base lies under the adjustment and is inverted, while
    // the image comes after it and keeps its colour.
    const std::vector<LayerPtr> layers{
        solid("below", QRectF(0, 0, 12, 4), kBlue),
        solid("base", QRectF(0, 0, 6, 4), kRed),
        adjustment("grade", 1, std::nullopt, true),
        solid("image", QRectF(4, 0, 8, 4), kGreen, [](LayerCommon& c) { c.clipToBelow = true; })};
    const QImage image = composite(layers, QSize(12, 4));
    EXPECT_EQ(image.pixelColor(1, 2).rgba(), 0xFF00FFFFu) << "the base graded";
    EXPECT_EQ(image.pixelColor(5, 2).rgba(), kGreen) << "the image over the graded base";
    // At x = 9 there is no base, so the image is clipped away and blue shows. A grade that escaped
    // the chain would have turned it yellow.
    EXPECT_EQ(image.pixelColor(9, 2).rgba(), kBlue) << "what lies below the chain stays ungraded";
}

TEST_F(MaskCompositorTest, AdjustmentLayersGradeTheBackdropWithinTheirMaskAndOpacity) {
    const LayerPtr red = solid("red", QRectF(0, 0, 10, 4), kRed);
    EXPECT_EQ(composite({red, adjustment("a")}, QSize(10, 4)).pixelColor(2, 2).rgba(), 0xFF00FFFFu);
    // Red mixes 255 with the graded 0 and green 0 with 255, so both end near 128.
    const QColor half = composite({red, adjustment("a", 0.5)}, QSize(10, 4)).pixelColor(2, 2);
    EXPECT_NEAR(half.red(), 128, 2) << "half backdrop, half graded";
    EXPECT_NEAR(half.green(), 128, 2);

    const LayerPtr maskedGrade = adjustment("am", 1, halfMask(QRectF(0, 0, 10, 4), 255));
    // Unlike a masked body, which is painted whole until its mask is ready, a masked grade is left
    // out: grading everything for a moment would change layers the mask protects.
    EXPECT_EQ(composite({red, maskedGrade}, QSize(10, 4)).pixelColor(8, 2).rgba(), kRed) << "mask not ready: nothing";
    warm({maskedGrade});
    // The backdrop is 12 wide and the mask's rectangle 10, so x = 11 tests the area beyond it. The
    // edge value is not carried outwards here, unlike for effects.
    const QImage image = composite({solid("wide", QRectF(0, 0, 12, 4), kRed), maskedGrade}, QSize(12, 4));
    EXPECT_EQ(image.pixelColor(2, 2).rgba(), kRed) << "hidden by the mask";
    EXPECT_EQ(image.pixelColor(8, 2).rgba(), 0xFF00FFFFu);
    EXPECT_EQ(image.pixelColor(11, 2).rgba(), kRed) << "ungraded outside the mask rectangle";

    // As the group's first child the adjustment has nothing beneath it inside the group, and the
    // green layer above it is not its backdrop.
    const LayerPtr inGroup = test::group("g", {adjustment("first"), solid("s", QRectF(0, 0, 10, 4), kGreen)});
    EXPECT_EQ(composite({red, inGroup}, QSize(10, 4)).pixelColor(2, 2).rgba(), kGreen)
        << "index 0 inside a group grades nothing";
}

TEST_F(MaskCompositorTest, DocumentScopeAdjustments) {
    // Each case starts from the same working adjustment and changes one property, so a changed
    // answer can be put down to that property.
    const auto with = [](auto tweak) {
        LayerCommon common = test::commonOf("a", QRectF());
        tweak(common);
        ImageAdjustments adjustments;
        adjustments.brightness = 0.5;
        return std::make_shared<AdjustmentLayer>(common, AdjustmentKind::brightnessContrast, adjustments);
    };
    EXPECT_TRUE(hasDocumentScopeAdjustment({with([](LayerCommon&) {})}));
    EXPECT_FALSE(hasDocumentScopeAdjustment({with([](LayerCommon& c) { c.clipToBelow = true; })}));
    EXPECT_FALSE(hasDocumentScopeAdjustment({with([](LayerCommon& c) { c.isVisible = false; })}));
    EXPECT_FALSE(hasDocumentScopeAdjustment({with([](LayerCommon& c) { c.opacity = 0; })}));
    // Visible, opaque and unclipped, but with default adjustments that change nothing, so it does
    // not count for the document either.
    const LayerPtr identity = std::make_shared<AdjustmentLayer>(test::commonOf("i", QRectF()),
                                                                AdjustmentKind::brightnessContrast, ImageAdjustments{});
    EXPECT_FALSE(hasDocumentScopeAdjustment({identity}));
}

TEST_F(MaskCompositorTest, ASurfaceMeshBeatsADistortQuad) {
    int meshPaints = 0;
    DeformationRenderers renderers;
    // Counts its calls and draws the body as it is. An unbent body at x = 8 then proves that the
    // quad was not applied on top of the mesh.
    renderers.surfaceMesh = [&](Canvas& canvas, const EditorLayer&, const CanvasPainter& body) {
        ++meshPaints;
        body(canvas);
    };
    DeformationRenderers::install(renderers);
    // The corners are fractions of the bounds: the right edge moves from 1 to 0.5, which squeezes
    // a body 10 wide into x from 0 to 5. So 2 stays inside and 8 falls outside.
    const DistortQuad squeezed{QPointF(0, 0), QPointF(0.5, 0), QPointF(0.5, 1), QPointF(0, 1)};
    const auto layerWith = [&](SurfaceMeshPtr mesh) {
        return std::make_shared<MaskedSolid>(test::commonOf("d", QRectF(0, 0, 10, 4)), kRed, std::nullopt, squeezed,
                                             std::move(mesh));
    };
    const QImage meshed = composite({layerWith(std::make_shared<StubMesh>())}, QSize(10, 4));
    EXPECT_EQ(meshPaints, 1);
    EXPECT_EQ(meshed.pixelColor(8, 2).rgba(), kRed) << "the quad is not applied";
    // The same layer without a mesh falls back to its quad, which shows that the quad was valid
    // all along and was only outranked above.
    const QImage quad = composite({layerWith(nullptr)}, QSize(10, 4));
    EXPECT_EQ(quad.pixelColor(8, 2).alpha(), 0) << "the convex quad squeezes the body";
    EXPECT_EQ(quad.pixelColor(2, 2).rgba(), kRed);
}

}  // namespace
}  // namespace vd::mask_compositor_test
