// The layer caches as start-up keeps them true to late inputs: a traced edge, a LUT picture or a
// tone-curve table that lands after a paint drops the passes and backdrop snapshots that showed
// the layers without it.
#include "vireldeck_app/app/layer_cache_coherence.h"

#include "engine/adjustment/adjustment_installs.h"
#include "engine/adjustment/graded_image.h"
#include "engine/compositor/adjustment_layer_painter.h"
#include "engine/compositor/compositor_test_support.h"
#include "engine/compositor/layer_compositor_install.h"
#include "engine/compositor/mask_compositor_install.h"
#include "engine/effects/layer_effect_cache.h"
#include "engine/effects/stroke_contour/stroke_contour_cache.h"
#include "engine/image/backdrop/backdrop_snapshot_cache.h"
#include "engine/image/lut/lut_texture_cache.h"
#include "engine/image/lut/tone_curve_lut_cache.h"
#include "framework/async/task.h"
#include "layers/adjustment_layer/adjustment_layer.h"
#include "vireldeck_app/app/effect_renderer_installs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QImage>

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(LayerCacheCoherence, ALateTracedEdgeDropsTheBackdropSnapshots) {
    installLayerCacheCoherence();
    BackdropSnapshotCache& snapshots = BackdropSnapshotCache::instance();
    snapshots.put("shown", {}, std::make_shared<const QImage>(4, 4, QImage::Format_RGBA8888_Premultiplied));
    ASSERT_EQ(snapshots.size(), 1u);

    StrokeContourCache& edges = StrokeContourCache::instance();
    edges.setTraceForTesting(
        [](QByteArray, int, int) -> Task<std::vector<ContourLoop>> { co_return std::vector<ContourLoop>{}; });
    QImage silhouette(4, 4, QImage::Format_RGBA8888_Premultiplied);
    silhouette.fill(Qt::white);
    const std::string key = StrokeContourCache::keyFor("late", 1);
    edges.request(key, "signature", silhouette);
    const QDeadlineTimer cap(30000);
    while (!edges.isFresh(key, "signature") && !cap.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    edges.setTraceForTesting({});
    ASSERT_TRUE(edges.isFresh(key, "signature")) << "the trace landed";
    EXPECT_EQ(snapshots.size(), 0u) << "the snapshots painted before it are gone";
    edges.clear();
}

constexpr QSize kLateTableDesign(48, 40);
const QRectF kLateTableArea(QPointF(0, 0), QSizeF(kLateTableDesign));

QImage paintedDesign(const std::vector<LayerPtr>& layers, bool bypassCaches) {
    QImage image(kLateTableDesign, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::white);
    Canvas canvas(image);
    LayerRenderContext context;
    context.bypassLayerCaches = bypassCaches;
    paintLayerSiblings(canvas, layers, QSizeF(kLateTableDesign), context);
    return image;
}

bool untilLanded(const std::function<bool()>& done) {
    const QDeadlineTimer cap(30000);
    while (!done() && !cap.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

// An adjustment whose table is not there at the first paint, and whether it has landed since.
struct LateTable {
    LayerPtr layer;
    std::function<bool()> landed;
};

LateTable lateCurves(const std::string& id) {
    ImageAdjustments adjustments;
    adjustments.toneCurves = ToneCurves{.rgb = ToneCurve{{{0, 0}, {0.4, 0.85}, {1, 1}}}};
    return {std::make_shared<AdjustmentLayer>(test::commonOf(id, kLateTableArea), AdjustmentKind::curves, adjustments),
            [id] { return ToneCurveLutCache::instance().current(id) != nullptr; }};
}

LateTable lateLut(const std::string& id) {
    ImageAdjustments adjustments;
    adjustments.lutId = id;
    return {std::make_shared<AdjustmentLayer>(test::commonOf(id, kLateTableArea), AdjustmentKind::colorLookup, adjustments),
            [id] { return LutTextureCache::instance().ready(id) != nullptr; }};
}

// What the late table's layer feeds: a group's kept effect passes (its body holds the graded
// picture), or the backdrop snapshot an adjustment above grades.
std::vector<LayerPtr> graded(const LayerPtr& picture, const LayerPtr& grade, bool inEffectPasses) {
    if (inEffectPasses) {
        return {test::group("shadowed", {picture, grade},
                            [](LayerCommon& common) {
                                common.bounds = kLateTableArea;
                                common.effects = {LayerEffect(DropShadowEffect{})};
                            })};
    }
    ImageAdjustments invert;
    invert.invert = 1;
    return {picture, grade,
            std::make_shared<AdjustmentLayer>(test::commonOf("invert", kLateTableArea), AdjustmentKind::invert, invert)};
}

TEST(LayerCacheCoherence, ALateLutOrToneCurveTableIsDrawnThroughTheKeptPassesAndSnapshots) {
    installLayerCompositor();
    installMaskCompositor();
    installEffectRenderer();
    installLayerCacheCoherence();
    const Subscription grading = installAdjustmentGrading();
    setAdjustmentGrader(&adjustmentLayerGrade);
    // Looks of their own, so no earlier load in this process has them ready.
    LutTextureCache::instance().setBuiltInLuts([](std::string_view id) -> std::optional<QString> {
        return id.starts_with("late_look") ? builtInLutAsset("bw") : std::nullopt;
    });
    QImage warm(kLateTableDesign, QImage::Format_RGBA8888_Premultiplied);
    warm.fill(QColor(190, 110, 50));
    const LayerPtr picture = test::picture("picture", QRectF(6, 5, 30, 26), warm, [](LayerCommon&) {});

    struct Case {
        const char* name;
        std::function<LateTable(const std::string&)> make;
        bool inEffectPasses;
    };
    const Case cases[] = {
        {"late_curves_in_passes", lateCurves, true},
        {"late_curves_in_snapshot", lateCurves, false},
        {"late_look_in_passes", lateLut, true},
        {"late_look_in_snapshot", lateLut, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LateTable late = c.make(c.name);
        const std::vector<LayerPtr> layers = graded(picture, late.layer, c.inEffectPasses);
        const QImage before = paintedDesign(layers, false);
        ASSERT_FALSE(late.landed()) << "the first paint went without the table";
        ASSERT_TRUE(untilLanded(late.landed));
        const QImage after = paintedDesign(layers, false);
        EXPECT_NE(after, before) << "the table shows";
        EXPECT_EQ(after, paintedDesign(layers, true)) << "what the caches kept is what a fresh paint draws";
    }
    LutTextureCache::instance().setBuiltInLuts(&builtInLutAsset);
    setAdjustmentGrader({});
    LayerEffectCache::instance().clear();
    BackdropSnapshotCache::instance().clear();
}

}  // namespace
}  // namespace vd
