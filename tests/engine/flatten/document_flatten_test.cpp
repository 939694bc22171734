// The flatten around the layer painter: sizes and scale, background, the pass it hands the
// painter, the watermark over everything, the settle loop and the warming before the paint.
#include "engine/flatten/document_flatten.h"
#include "engine/flatten/export_cache_warm.h"
#include "engine/flatten/layer_siblings_painter.h"
#include "engine/flatten/render_settle.h"

#include "framework/canvas/canvas.h"
#include "framework/canvas/paint.h"
#include "layers/drawing/drawing_layer.h"
#include "layers/group/group_layer.h"
#include "layers/smart_object/smart_object_layer.h"
#include "engine/watermark/document_watermark_settings.h"

#include "support/settle_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <stdexcept>
#include <thread>

namespace vd {
namespace {

// A drawing without strokes: the recording painter below fills the bounds itself, so the layer
// needs no content of its own. The id doubles as the name.
LayerPtr leaf(const std::string& id, QRectF bounds = QRectF(0, 0, 10, 10), bool preview = false) {
    LayerCommon common;
    common.id = id;
    common.name = id;
    common.bounds = bounds;
    common.isPreview = preview;
    return std::make_shared<DrawingLayer>(common, std::vector<Stroke>{});
}

std::shared_ptr<const GroupLayer> group(const std::string& id, std::vector<LayerPtr> children) {
    LayerCommon common;
    common.id = id;
    common.name = id;
    return std::make_shared<GroupLayer>(common, std::move(children));
}

// Paints each layer's bounds opaque red and remembers what it was handed.
struct RecordingPainter {
    // Grows with each paint, also across several flattens, so a test that counts or compares after
    // a second flatten clears it first.
    std::vector<std::string> ids;
    // The most recent pass; empty until something has been painted.
    std::optional<LayerPaintPass> pass;
};

// The painter, the settle loop, the hooks and the warmers are installed for the whole process.
// Each test starts with the recording painter and may replace it, and TearDown takes everything
// out again.
class FlattenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The painter captures this fixture, so it has to be removed in TearDown before the
        // fixture goes away.
        installLayerSiblingsPainter(
            [this](Canvas& canvas, const std::vector<LayerPtr>& layers, const LayerPaintPass& pass) {
                _painter.pass = pass;
                for (const LayerPtr& layer : layers) {
                    _painter.ids.push_back(layer->id());
                    canvas.drawRect(layer->bounds(), Paint::fill(0xFFFF0000u));
                }
            });
    }
    void TearDown() override {
        installLayerSiblingsPainter({});
        installRenderSettledLoop({});
        // Letting go of the handles takes out the hooks and warmers a test installed. Without it
        // the next test that installs a text-wrap pass or a baker would be refused.
        _installed.clear();
    }

    RecordingPainter _painter;
    std::vector<Subscription> _installed;
};

EditorDocumentState document(QSizeF canvas, std::vector<LayerPtr> layers = {}) {
    EditorDocumentState doc;
    doc.canvasSize = canvas;
    doc.layers = std::move(layers);
    return doc;
}

TEST_F(FlattenTest, SizeFollowsTheTargetElseTheScaleRoundingHalvesUp) {
    struct Case {
        QSizeF canvas;
        double scale;
        std::optional<QSizeF> target;
        QSize expected;
    };
    // Halves go up: 3 x 5 at 0.5 is 1.5 x 2.5 and gives 2 x 3, where rounding to even would give 2
    // x 2. A target replaces the scale and is not fitted to the canvas: 100 x 50 with the target
    // 30 x 90 becomes 30 x 90 although scale is 2.
    for (const Case& c :
         {Case{{3, 5}, 0.5, std::nullopt, {2, 3}}, Case{{100, 50}, 2, std::nullopt, {200, 100}},
          Case{{100, 50}, 2, QSizeF(30, 90), {30, 90}}, Case{{1024, 1024}, 1, QSizeF(7.5, 7.4), {8, 7}}}) {
        FlattenOptions options;
        options.scale = c.scale;
        options.targetSize = c.target;
        const QImage image = test::settle(flattenLayers(document(c.canvas), options));
        EXPECT_EQ(image.size(), c.expected);
    }
}

TEST_F(FlattenTest, RefusesSizesThatAreNotPositiveAndFinite) {
    FlattenOptions zero;
    zero.scale = 0;
    // The task is settled inside the macro because the result, or the exception, is only collected
    // there.
    EXPECT_THROW(test::settle(flattenLayers(document({10, 10}), zero)), std::invalid_argument);
    FlattenOptions nan;
    // NaN fails every ordered comparison, so a check written as "not greater than zero" catches it
    // while "zero or less" would let it through.
    nan.scale = std::nan("");
    EXPECT_THROW(test::settle(flattenLayers(document({10, 10}), nan)), std::invalid_argument);
    EXPECT_THROW(test::settle(flattenLayers(document({0, 10}))), std::invalid_argument);
    FlattenOptions tiny;
    // A width of 0.4 is positive but rounds to 0 pixels, so it is the rounded size that must be at
    // least one pixel.
    tiny.targetSize = QSizeF(0.4, 10);
    EXPECT_THROW(test::settle(flattenLayers(document({10, 10}), tiny)), std::invalid_argument);
}

TEST_F(FlattenTest, PaintsTheBackgroundUnlessTransparentAndScalesTheLayers) {
    EditorDocumentState doc = document({20, 10}, {leaf("a", QRectF(0, 0, 10, 10))});
    doc.isBackgroundTransparent = false;
    doc.backgroundFill = SolidFill{0xFF0000FFu};
    FlattenOptions options;
    // The 20 x 10 canvas is stretched by 2 across and by 4 down, as the target does not keep
    // proportions.
    options.targetSize = QSizeF(40, 40);
    const QImage image = test::settle(flattenLayers(doc, options));
    // The layer covers the left half at 2 x 4: red there, the blue background on the right.
    EXPECT_EQ(image.pixel(5, 35), qRgba(255, 0, 0, 255));
    // Pixel 30 is canvas x = 15, to the right of the layer that ends at 10.
    EXPECT_EQ(image.pixel(30, 5), qRgba(0, 0, 255, 255));
    ASSERT_TRUE(_painter.pass);
    // The painter gets one scale for both axes, here the larger of 2 and 4.
    EXPECT_DOUBLE_EQ(_painter.pass->rasterScale, 4);
    EXPECT_EQ(_painter.pass->canvasSize, QSizeF(20, 10));
    ASSERT_TRUE(_painter.pass->backdropFill);

    doc.isBackgroundTransparent = true;
    const QImage clear = test::settle(flattenLayers(doc, options));
    EXPECT_EQ(qAlpha(clear.pixel(30, 5)), 0);
    // The painter is told of a backdrop only when one is painted, so a transparent document must
    // not leave the earlier fill in the pass.
    EXPECT_FALSE(_painter.pass->backdropFill);
}

TEST_F(FlattenTest, PlaybackRunsOffTheCallingThreadWhichKeepsServingItsEventsAndReceivesThePicture) {
    // A recording whose one drawing call waits until the calling thread lets it go.
    std::atomic<bool> playing = false;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread::id playedOn;
    const auto ops = std::make_shared<const std::vector<Picture::Op>>(std::vector<Picture::Op>{[&](Canvas& c) {
        // Stored before playing is set. The atomic store makes this write visible to the calling
        // thread once it has seen playing as true, so reading the id there needs no lock.
        playedOn = std::this_thread::get_id();
        playing = true;
        // Bounded, so that playback on the calling thread fails the test instead of hanging it.
        released.wait_for(std::chrono::seconds(10));
        c.drawColor(0xFF00FF00u);
    }});
    installLayerSiblingsPainter([ops](Canvas& canvas, const std::vector<LayerPtr>&, const LayerPaintPass&) {
        canvas.drawPicture(Picture(ops, QRectF()));
    });
    auto flattening = flattenLayersOnce(document(QSizeF(4, 4)));
    bool served = false;
    // A timer of 0 fires only when this thread returns to its event loop, so served proves that
    // the loop ran while the drawing call was still waiting.
    QTimer::singleShot(0, [&served] { served = true; });
    // Longer than the 10 seconds the drawing call may wait, so that bound runs out first.
    const QDeadlineTimer cap(30000);
    while (!(playing && served) && !cap.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(playing && served) << "the calling thread served its events while the picture played";
    // Playback on the calling thread could still end with both flags set once the bounded wait had
    // run out; comparing the threads is what tells the two situations apart.
    EXPECT_NE(playedOn, std::this_thread::get_id());
    // The drawing call may finish now. Settling before this point would just sit out its wait.
    release.set_value();
    EXPECT_EQ(test::settle(flattening).pixelColor(1, 1).rgba(), 0xFF00FF00u);
}

TEST_F(FlattenTest, ClipsToTheCanvasAndLeavesPreviewLayersOut) {
    EditorDocumentState doc =
        document({10, 10}, {leaf("outside", QRectF(-50, -50, 200, 200)), leaf("ghost", QRectF(0, 0, 10, 10), true)});
    doc.globalLight = GlobalLight{45, 10};
    const QImage image = test::settle(flattenLayers(doc));
    // The layer reaches from -50 to 150, yet the picture keeps the canvas size and is covered up
    // to its last pixel.
    EXPECT_EQ(image.size(), QSize(10, 10));
    EXPECT_EQ(image.pixel(9, 9), qRgba(255, 0, 0, 255));
    // The preview layer is dropped before the painter is called, so its id is never recorded.
    EXPECT_EQ(_painter.ids, std::vector<std::string>{"outside"});
    EXPECT_EQ(_painter.pass->globalLight, doc.globalLight);

    _painter.ids.clear();
    FlattenOptions lit;
    // A light given in the options takes precedence over the document's own.
    lit.globalLight = GlobalLight{90, 20};
    static_cast<void>(test::settle(flattenLayers(doc, lit)));
    EXPECT_EQ(_painter.pass->globalLight, *lit.globalLight);
}

TEST_F(FlattenTest, AWatermarkWithContentIsStampedOverTheLayers) {
    EditorDocumentState doc = document({400, 200}, {leaf("a", QRectF(0, 0, 400, 200))});
    WatermarkSettings stamp;
    stamp.enabled = true;
    stamp.text = "Vireldeck";
    stamp.textColor = 0xFF00FF00u;
    stamp.opacity = 1;
    stamp.sizeFraction = 0.2;
    doc.watermark = std::make_shared<DocumentWatermarkSettings>(stamp);
    const QImage stamped = test::settle(flattenLayers(doc));
    // Pixels are counted instead of compared, because glyph shapes and their smoothed edges depend
    // on the font. The layer is pure red with a green part of 0, so a green part above 128 can
    // come only from the stamp.
    int green = 0;
    for (int y = 0; y < stamped.height(); ++y)
        for (int x = 0; x < stamped.width(); ++x) green += qGreen(stamped.pixel(x, y)) > 128 ? 1 : 0;
    EXPECT_GT(green, 50);

    // The stamp stays enabled, but text made of blanks has no content, so the layers must come
    // through unchanged.
    stamp.text = "   ";  // nothing to paint
    doc.watermark = std::make_shared<DocumentWatermarkSettings>(stamp);
    const QImage plain = test::settle(flattenLayers(doc));
    for (int y = 0; y < plain.height(); y += 7)
        for (int x = 0; x < plain.width(); x += 7) ASSERT_EQ(plain.pixel(x, y), qRgba(255, 0, 0, 255));
}

// A free coroutine and not a lambda: its parameters are copied into the coroutine's own frame,
// whereas a lambda's captures stay in the lambda object and may be gone when the body resumes. The
// note functions further down follow the same pattern. Rendering twice shows that render can be
// called again.
Task<QImage> twoPassLoop(SettledRender render, int* passes) {
    QImage first = co_await render();
    ++*passes;
    QImage second = co_await render();
    ++*passes;
    co_return second;
}

TEST_F(FlattenTest, TheSettleLoopRepaintsAndAnswersTheLastPass) {
    int passes = 0;
    installRenderSettledLoop([&passes](SettledRender render) { return twoPassLoop(std::move(render), &passes); });
    const QImage image = test::settle(flattenLayers(document({4, 4}, {leaf("a")})));
    EXPECT_EQ(passes, 2);
    // One layer painted in each of two passes gives two ids, so the second call really painted
    // anew and did not reuse the first picture.
    EXPECT_EQ(_painter.ids.size(), 2u);
    EXPECT_EQ(image.size(), QSize(4, 4));
}

TEST(WalkForWarmTest, VisitsGroupsAndSmartObjectSourcesInPaintOrder) {
    SmartObjectFields fields;
    fields.source.content = {leaf("inner")};
    LayerCommon smartCommon;
    smartCommon.id = "smart";
    const LayerPtr smart = std::make_shared<SmartObjectLayer>(smartCommon, fields);
    const auto outer = group("outer", {leaf("a"), group("nested", {smart})});
    const std::vector<WarmRecord> records = walkForWarm({outer, leaf("b")});

    std::vector<std::pair<std::string, size_t>> seen;
    // The number of ancestors stands for the depth, which lets one list check both order and
    // nesting.
    for (const WarmRecord& record : records) seen.emplace_back(record.layer->id(), record.ancestors.size());
    const std::vector<std::pair<std::string, size_t>> expected{{"outer", 0}, {"a", 1},     {"nested", 1},
                                                               {"smart", 2}, {"inner", 2}, {"b", 0}};
    EXPECT_EQ(seen, expected);
    // Record 4 is inner. Its ancestors are outer and nested: the smart object that holds it is not
    // among them, which is why smart and inner both have 2.
    EXPECT_EQ(records[4].ancestors.back()->id(), "nested");
}

TEST(WalkForWarmTest, RefusesATreeNestedTooDeeply) {
    LayerPtr deep = leaf("bottom");
    // The loop includes its upper bound, so the leaf ends up inside kMaxWarmDepth + 1 groups.
    for (int i = 0; i <= kMaxWarmDepth; ++i) deep = group("g" + std::to_string(i), {deep});
    EXPECT_THROW(walkForWarm({deep}), std::invalid_argument);
}

// The id "poison" makes warming fail. The exception is kept in the task and comes out where the
// task is awaited.
Task<void> noteWarm(std::vector<std::string>* order, WarmRecord record) {
    if (record.layer->id() == "poison") throw std::runtime_error("LUT missing");
    order->push_back(record.layer->id());
    co_return;
}

Task<void> noteBakes(std::vector<std::string>* order, std::vector<WarmRecord> smartObjects) {
    // Notes the records in the order received, so the test sees how the flatten sorted them.
    for (const WarmRecord& record : smartObjects) order->push_back("bake " + record.layer->id());
    co_return;
}

Task<void> noteDocument(std::vector<std::string>* order, EditorDocumentState document) {
    order->push_back("document of " + std::to_string(document.layers.size()));
    co_return;
}

TEST_F(FlattenTest, WarmsEveryLayerBeforePaintingAndBakesSmartObjectsInnermostFirst) {
    std::vector<std::string> order;
    ExportCacheWarmers warmers;
    warmers.warmDocument = [&order](EditorDocumentState document) { return noteDocument(&order, std::move(document)); };
    warmers.warmLayer = [&order](WarmRecord record) { return noteWarm(&order, std::move(record)); };
    warmers.bakeSmartObjects = [&order](std::vector<WarmRecord> records) {
        return noteBakes(&order, std::move(records));
    };
    _installed.push_back(installExportCacheWarmers(warmers));

    SmartObjectFields innerFields;
    LayerCommon innerCommon;
    innerCommon.id = "so-inner";
    SmartObjectFields outerFields;
    outerFields.source.content = {std::make_shared<SmartObjectLayer>(innerCommon, innerFields)};
    LayerCommon outerCommon;
    outerCommon.id = "so-outer";
    const EditorDocumentState doc =
        document({4, 4}, {std::make_shared<SmartObjectLayer>(outerCommon, outerFields), leaf("a")});
    static_cast<void>(test::settle(flattenLayers(doc)));
    // The document is warmed first, then the layers with a container ahead of its content, and the
    // bakes run the other way round: so-outer contains so-inner, so the inner one has to be baked
    // before it.
    const std::vector<std::string> expected{"document of 2", "so-outer",     "so-inner", "a",
                                            "bake so-inner", "bake so-outer"};
    EXPECT_EQ(order, expected);

    // A warming failure that must fail the export does, before anything is painted.
    _painter.ids.clear();
    EXPECT_THROW(test::settle(flattenLayers(document({4, 4}, {leaf("poison")}))), std::runtime_error);
    // Warming is completed before painting begins, so a failure there leaves the painter
    // untouched.
    EXPECT_TRUE(_painter.ids.empty());
}

Task<std::optional<std::vector<LayerPtr>>> wrapAll(std::vector<LayerPtr> layers) {
    std::vector<LayerPtr> wrapped;
    // The changed id lets the painter's record tell wrapped layers from the originals.
    for (const LayerPtr& layer : layers) wrapped.push_back(leaf(layer->id() + "+wrapped"));
    co_return wrapped;
}

TEST_F(FlattenTest, TextWrapIsAppliedFirstAndTheMaskPinScopeClosesOnEveryRoad) {
    // Counts the scopes that are open: the begin hook raises it and the function it returns lowers
    // it, so anything but 0 afterwards is a scope that was not closed.
    int open = 0;
    FlattenHooks hooks;
    hooks.beginMaskPinScope = [&open] {
        ++open;
        return [&open] { --open; };
    };
    hooks.wrapText = [](std::vector<LayerPtr> layers) { return wrapAll(std::move(layers)); };
    _installed.push_back(installFlattenHooks(hooks));
    static_cast<void>(test::settle(flattenLayers(document({4, 4}, {leaf("a")}))));
    EXPECT_EQ(_painter.ids, std::vector<std::string>{"a+wrapped"});
    EXPECT_EQ(open, 0);

    installLayerSiblingsPainter([&open](Canvas&, const std::vector<LayerPtr>&, const LayerPaintPass&) {
        EXPECT_EQ(open, 1);  // pinned while painting
        throw std::runtime_error("paint failed");
    });
    EXPECT_THROW(test::settle(flattenLayers(document({4, 4}, {leaf("a")}))), std::runtime_error);
    // The scope is closed although painting threw, so pins are not held on after a failed export.
    EXPECT_EQ(open, 0);
}

Task<void> noteOwner(std::vector<std::string>* order, std::string owner, WarmRecord record) {
    order->push_back(owner + " " + record.layer->id());
    co_return;
}

ExportCacheWarmers layerWarmer(std::vector<std::string>& order, std::string owner) {
    ExportCacheWarmers warmers;
    // The owner is captured by value because the warmer outlives this call; order is captured by
    // reference and has to live as long as the warmer stays installed.
    warmers.warmLayer = [&order, owner](WarmRecord record) { return noteOwner(&order, owner, std::move(record)); };
    return warmers;
}

TEST_F(FlattenTest, OwnersAddTheirOwnWarmersAndHooksAndEachHandleRemovesOnlyItsOwn) {
    std::vector<std::string> order;
    // Kept as a local so that this test can close it halfway, while the other handles stay with
    // the fixture.
    Subscription first = installExportCacheWarmers(layerWarmer(order, "decoded"));
    _installed.push_back(installExportCacheWarmers(layerWarmer(order, "textures")));
    const EditorDocumentState doc = document({4, 4}, {group("g", {leaf("a")}), leaf("b")});
    static_cast<void>(test::settle(flattenLayers(doc)));
    // The walk goes layer by layer, and each layer passes through the owners in the order they
    // were installed before the next one starts.
    EXPECT_EQ(order, (std::vector<std::string>{"decoded g", "textures g", "decoded a", "textures a", "decoded b",
                                               "textures b"}));
    first.close();
    order.clear();
    static_cast<void>(test::settle(flattenLayers(doc)));
    EXPECT_EQ(order, (std::vector<std::string>{"textures g", "textures a", "textures b"}));

    // Pin scopes of two owners nest: opened in the order installed, closed in reverse.
    std::vector<std::string> scopes;
    const auto scope = [&scopes](std::string owner) {
        FlattenHooks hooks;
        hooks.beginMaskPinScope = [&scopes, owner] {
            scopes.push_back("open " + owner);
            return std::function<void()>([&scopes, owner] { scopes.push_back("close " + owner); });
        };
        return hooks;
    };
    Subscription masks = installFlattenHooks(scope("masks"));
    _installed.push_back(installFlattenHooks(scope("rasters")));
    static_cast<void>(test::settle(flattenLayers(doc)));
    // Closing in reverse means an inner scope ends while the one it was opened in is still held.
    EXPECT_EQ(scopes, (std::vector<std::string>{"open masks", "open rasters", "close rasters", "close masks"}));
    masks.close();
    scopes.clear();
    static_cast<void>(test::settle(flattenLayers(doc)));
    EXPECT_EQ(scopes, (std::vector<std::string>{"open rasters", "close rasters"}));

    // The document-scope test holds when any owner's does.
    FlattenHooks never;
    never.hasDocumentScopeAdjustment = [](const std::vector<LayerPtr>&) { return false; };
    _installed.push_back(installFlattenHooks(never));
    // The hooks of "rasters" are still installed and leave this test unset, so combining the
    // owners has to skip empty members.
    EXPECT_FALSE(installedFlattenHooks().hasDocumentScopeAdjustment({}));
    FlattenHooks always;
    always.hasDocumentScopeAdjustment = [](const std::vector<LayerPtr>&) { return true; };
    Subscription grading = installFlattenHooks(always);
    EXPECT_TRUE(installedFlattenHooks().hasDocumentScopeAdjustment({}));
    grading.close();
    // Once the owner that says yes is gone, the answer falls back to that of the rest.
    EXPECT_FALSE(installedFlattenHooks().hasDocumentScopeAdjustment({}));
}

TEST_F(FlattenTest, ASecondTextWrapPassOrSmartObjectBakerIsRefused) {
    FlattenHooks wrap;
    wrap.wrapText = [](std::vector<LayerPtr> layers) { return wrapAll(std::move(layers)); };
    // Kept in a variable so the pass stays installed during the second attempt and can be closed
    // afterwards.
    Subscription pass = installFlattenHooks(wrap);
    try {
        static_cast<void>(installFlattenHooks(wrap));
        // Reached only when the second install did not throw.
        ADD_FAILURE() << "a second text-wrap pass was taken";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "The text-wrap pass is already installed: remove it before installing another");
    }
    pass.close();
    _installed.push_back(installFlattenHooks(wrap));  // once the first is gone, another may come

    std::vector<std::string> order;
    ExportCacheWarmers baker;
    baker.bakeSmartObjects = [&order](std::vector<WarmRecord> records) {
        return noteBakes(&order, std::move(records));
    };
    _installed.push_back(installExportCacheWarmers(baker));
    // Layer warmers may have several owners, as the test before this one shows, but smart objects
    // take a single baker.
    EXPECT_THROW(static_cast<void>(installExportCacheWarmers(baker)), std::logic_error);
}

}  // namespace
}  // namespace vd
