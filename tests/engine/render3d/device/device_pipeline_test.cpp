/*
 * Checks the path from a device layer's model bytes to its painted pixels: choosing bake sizes and
 * signatures, cutting render work into bands, loading the scene, baking it and painting the
 * result. The pipeline tests build a small layer, start work by painting or warming it, let the
 * task settle and then read pixels, signatures, errors or listener counts. Both caches are
 * process-wide and looked up by layer id, so tests that share an id also share cache state until
 * the fixture clears it. Painting does not wait for a bake, so a test that needs a finished
 * picture must settle the warm-up first.
 */
#include "framework/canvas/canvas.h"
#include "layers/base/layer_render_context.h"
#include "layers/device/device3d_layer.h"
#include "engine/render3d/device/device_bake_cache.h"
#include "engine/render3d/device/device_bake_key.h"
#include "engine/render3d/device/device_layer_painter.h"
#include "engine/render3d/device/device_scene_cache.h"
#include "engine/render3d/device_bake_plan.h"
#include "engine/render3d/raster_lanes.h"

#include "framework/logging/log_capture.h"
#include "glb_test_files.h"
#include "support/settle_task.h"
#include "support/test_paths.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>

namespace vd {
namespace {

TEST(DeviceBakePlan, SizesPreviewsAndSupersampling) {
    // Oversized pictures keep their shape: 2048 / 4000 = 0.512, and 1000 × 0.512 = 512. Tiny ones
    // are raised per side to 16 instead, so 10 × 5 becomes square.
    EXPECT_EQ(device3dFullResSize({4000, 1000}), QSize(2048, 512));
    EXPECT_EQ(device3dFullResSize({10, 5}), QSize(16, 16));
    EXPECT_EQ(device3dFullResSize({300, 200}), QSize(300, 200));
    // The drag size follows the same proportional rule with 384 as the long side: 384 / 2048 =
    // 0.1875, and 512 × 0.1875 = 96. A picture already below that is not enlarged.
    EXPECT_EQ(device3dDragBakeSize({2048, 512}), QSize(384, 96));
    EXPECT_EQ(device3dDragBakeSize({300, 200}), QSize(300, 200));
    // The two sizes are equal in both calls, so the flag alone turns the result from draft to
    // final.
    EXPECT_TRUE(device3dLiveBakeIsDraft({300, 200}, {300, 200}, true));
    EXPECT_FALSE(device3dLiveBakeIsDraft({300, 200}, {300, 200}, false));

    // The larger bake gets a first pass at half of each side, a quarter of the pixels, and less
    // supersampling than 1200 × 800 gets. With the flag set, the quick pass is dropped and
    // supersampling falls to 1.
    EXPECT_TRUE(device3dNeedsQuickPass({2048, 1024}, false));
    EXPECT_EQ(device3dQuickPassSize({2048, 1024}), QSize(1024, 512));
    EXPECT_EQ(device3dSsaaFactor({2048, 1024}, false), 1.5);
    EXPECT_FALSE(device3dNeedsQuickPass({1200, 800}, false));
    EXPECT_EQ(device3dSsaaFactor({1200, 800}, false), 2.0);
    EXPECT_FALSE(device3dNeedsQuickPass({2048, 512}, true));
    EXPECT_EQ(device3dSsaaFactor({2048, 512}, true), 1.0);

    // A model without extent, or with a radius that is not a number, frames with radius 1.
    Scene3D point;
    point.boundsMin = point.boundsMax = {1, 2, 3};
    // Half of the 60 degree angle has a sine of 0.5, so a sphere of radius 1 just fits at distance
    // 2, and the 1.15 margin makes it 2.3. A radius of 0 would put the camera inside the model.
    EXPECT_NEAR(device3dCameraFor(point, 60, 0, 0, 0, 1).distance, 1 / 0.5 * 1.15, 1e-12);
    point.boundsMax = {NAN, 2, 3};
    EXPECT_NEAR(device3dCameraFor(point, 60, 0, 0, 0, 1).distance, 1 / 0.5 * 1.15, 1e-12);
}

TEST(DeviceBakePlan, MaterialKeysAndScreenChoice) {
    // 0xFFFF0000 is 4294901760 in decimal, and the two settings left unset are written as null.
    // The names after the bar come out sorted, so the order they are given in does not change the
    // key and cause another bake.
    EXPECT_EQ(device3dMaterialKey({{"Body", Device3DMaterialOverride{0xFFFF0000u}}}, {}), "Body=4294901760/null/null|");
    EXPECT_EQ(device3dMaterialKey({}, {"Strap", "Logo"}), "|Logo,Strap");
    EXPECT_EQ(device3dMaterialKey({}, {}), "");
    Device3DSignatureInputs inputs;
    // An empty material key adds no section at all, rather than an empty one, so a layer without
    // overrides has no trace of materials in its signature.
    EXPECT_EQ(device3dBakeSignature(inputs).find("|m:"), std::string::npos);
    inputs.materialKey = "Body=4294967295/null/null|";
    EXPECT_TRUE(device3dBakeSignature(inputs).ends_with("|m:Body=4294967295/null/null|"));

    Scene3D scene;
    scene.materials = {Material3D{.name = "glass"}, Material3D{.name = "Screen"}};
    // Names match by exact case. "Glass" matches neither material, so the choice falls back to the
    // one called "Screen" at index 1, while "glass" is found at index 0.
    EXPECT_EQ(device3dResolveScreenMaterialIndex(scene, std::string("Glass")), 1);
    EXPECT_EQ(device3dResolveScreenMaterialIndex(scene, std::string("glass")), 0);
}

TEST(RasterLanes, CountsLanesAndCutsBands) {
    EXPECT_EQ(RasterLanes::laneCountFor(1), 1);
    EXPECT_EQ(RasterLanes::laneCountFor(2), 1);
    EXPECT_EQ(RasterLanes::laneCountFor(8), 4);
    using Bands = std::vector<std::pair<int, int>>;
    // Bands are half-open row ranges that meet without gaps. Short pictures get fewer bands than
    // lanes: 100 rows make two of 50 rather than four of 25, and 95 rows stay whole, while 1024
    // rows fill all four lanes with 256 each.
    EXPECT_EQ(RasterLanes::bandRows(100, 4), (Bands{{0, 50}, {50, 100}}));
    EXPECT_EQ(RasterLanes::bandRows(95, 4), (Bands{{0, 95}}));
    EXPECT_EQ(RasterLanes::bandRows(1024, 4), (Bands{{0, 256}, {256, 512}, {512, 768}, {768, 1024}}));

    // As under `taskset -c 0,1`: two processors give one lane.
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(0, &two);
    CPU_SET(1, &two);
    // If the system refuses the mask, the two checks are skipped and there is nothing to restore.
    // They are EXPECTs, not ASSERTs, so a failure still reaches the line that puts the saved mask
    // back; threads started later would otherwise inherit the two-processor limit.
    if (sched_setaffinity(0, sizeof two, &two) == 0) {
        EXPECT_EQ(RasterLanes::availableProcessors(), 2);
        EXPECT_EQ(RasterLanes::laneCountFor(RasterLanes::availableProcessors()), 1);
        sched_setaffinity(0, sizeof saved, &saved);
    }
}

// A device layer of a model whose one triangle has the given colour.
std::shared_ptr<const Device3DLayer> deviceLayer(const SharedBytes& glb, double yaw = 0, std::string id = "device") {
    LayerCommon common;
    common.id = std::move(id);
    common.bounds = QRectF(0, 0, 64, 64);
    Device3DFields fields;
    // The layer takes the shared pointer it is given, so a caller decides whether two layers name
    // the same buffer or separate buffers with equal contents.
    fields.glbBytes = glb;
    fields.yaw = yaw;
    fields.pitch = 0;
    return std::make_shared<const Device3DLayer>(common, fields);
}

SharedBytes coloured(double red, double green) {
    test::TriangleModel model({-1, -1, 0, 1, -1, 0, 0, 1, 0}, {0, 1, 2});
    model.document["materials"] = {{{"pbrMetallicRoughness", {{"baseColorFactor", {red, green, 0, 1}}}}}};
    // The primitive must name material 0 explicitly, because glTF draws a primitive without a
    // material in the default one and the colour above would have no effect.
    model.document["meshes"][0]["primitives"][0]["material"] = 0;
    return std::make_shared<const QByteArray>(model.bytes());
}

// Paints with whatever the caches hold at this moment. Before a warm-up the call serves to start
// the work, and its picture is not meaningful.
QImage paint(const Device3DLayer& layer) {
    QImage target(64, 64, QImage::Format_RGBA8888_Premultiplied);
    // QImage does not clear the memory it allocates. Without the fill, the alpha checks and the
    // comparison of whole pictures would read leftover bytes.
    target.fill(0);
    Canvas canvas(target);
    paintDevice3DLayerBody(layer, canvas, LayerRenderContext{});
    return target;
}

QImage warmedPaint(const std::shared_ptr<const Device3DLayer>& layer) {
    Task<void> warming = warmDevice3DLayer(layer);
    test::settle(warming);
    return paint(*layer);
}

// Tests reuse the id "device" with different models, so entries left in either cache could answer
// for the next test's layer.
class DevicePipeline : public ::testing::Test {
  protected:
    void TearDown() override {
        Device3DSceneCache::instance().clear();
        Device3DImageCache::instance().clear();
    }
};

// All three layers have the id "device", so the id alone cannot tell the models apart. A cache
// that ignored the bytes would still show red after the swap, or green after the undo.
TEST_F(DevicePipeline, AModelSwapAndItsUndoEachShowTheirOwnModel) {
    const SharedBytes red = coloured(1, 0);
    const SharedBytes green = coloured(0, 1);
    const QImage first = warmedPaint(deviceLayer(red));
    EXPECT_EQ(qRed(first.pixel(32, 32)), 216);  // no normals: 0.85 × white's red channel
    EXPECT_EQ(qGreen(first.pixel(32, 32)), 0);
    const QImage swapped = warmedPaint(deviceLayer(green));
    EXPECT_EQ(qGreen(swapped.pixel(32, 32)), 216);
    const QImage undone = warmedPaint(deviceLayer(red));
    EXPECT_EQ(undone, first);
    EXPECT_EQ(qAlpha(first.pixel(1, 1)), 0);
}

TEST_F(DevicePipeline, RequestsDuringARenderBakeOnlyTheLast) {
    const auto layer = deviceLayer(coloured(1, 1));
    // The scene is loaded beforehand so that the first paint below can go straight to baking
    // instead of waiting for a parse.
    Task<ScenePtr> loading = Device3DSceneCache::instance().load("device", layer->fields().glbBytes);
    ASSERT_TRUE(test::settle(loading));
    int stored = 0;
    // The subscription is declared after the counter its lambda refers to, so it is destroyed
    // first.
    const Subscription counting = Device3DImageCache::instance().addListener([&] { ++stored; });
    paint(*layer);  // starts the loop
    std::string last;
    for (double yaw : {0.1, 0.2, 0.3}) {
        // Same id and same bytes, with a new yaw: the turn is what sets these requests apart.
        const auto turned = deviceLayer(layer->fields().glbBytes, yaw);
        paint(*turned);
        last = device3dBakeRequest(*turned)->signature;
    }
    Task<void> settling = Device3DImageCache::instance().settle("device");
    test::settle(settling);
    // The two stored pictures are the bake for yaw 0, already under way, and the one for 0.3. The
    // requests for 0.1 and 0.2 are replaced while they wait, so they are never stored.
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(Device3DImageCache::instance().bakedSignature("device"), last);
}

TEST_F(DevicePipeline, AFailedLoadIsNotRetriedForTheSameBytes) {
    // A GLB header takes 12 bytes, so 11 are refused before any content is looked at.
    const auto bad = std::make_shared<const QByteArray>(QByteArray(11, 'x'));
    Device3DSceneCache& scenes = Device3DSceneCache::instance();
    int notified = 0;
    const Subscription counting = scenes.addListener([&] { ++notified; });
    Task<ScenePtr> loading = scenes.load("device", bad);
    EXPECT_FALSE(test::settle(loading));
    EXPECT_EQ(scenes.loadError("device"), "File too small for GLB.");
    scenes.ensureLoaded("device", bad);  // the repaint the failure caused
    // Pending events are delivered before the count is read. A second attempt would otherwise
    // report its failure too late to be noticed here.
    QCoreApplication::processEvents();
    EXPECT_EQ(notified, 1);
    // A landing after remove is dropped.
    Task<ScenePtr> late = scenes.load("device", coloured(1, 1));
    // The removal comes after the load has started and before it settles, so the finished parse
    // has no entry to land in and must not create one again.
    scenes.remove("device");
    EXPECT_FALSE(test::settle(late));
    EXPECT_FALSE(scenes.scene("device"));
}

// A project's layers, its paint and its export's warm-up each name the model, often from buffers
// of their own: the model is parsed once among them, and a bad one refused with one log line.
TEST_F(DevicePipeline, LayersAndCallsNamingOneModelShareOneParse) {
    Device3DSceneCache& scenes = Device3DSceneCache::instance();
    const SharedBytes model = coloured(1, 1);
    const auto first = deviceLayer(model, 0, "first");
    // A new shared pointer and a new QByteArray object with equal contents, so sharing the parse
    // cannot rest on comparing the layers' pointers.
    const auto second = deviceLayer(std::make_shared<const QByteArray>(*model), 0, "second");
    paint(*first);  // starts the load, which the warm-up below waits for
    warmedPaint(first);
    warmedPaint(second);
    ASSERT_TRUE(scenes.scene("first"));
    // Equal scene pointers show that both ids hold one parsed object, not two equal ones.
    EXPECT_EQ(scenes.scene("first"), scenes.scene("second"));

    // Capture starts after the good model has loaded, so the lines counted below come from the
    // refused one.
    LogCapture log;
    const QByteArray refused(11, 'x');
    for (const char* id : {"bad1", "bad2"}) {
        const auto bad = deviceLayer(std::make_shared<const QByteArray>(refused), 0, id);
        // Each id paints once and then warms and paints twice, five calls per id and ten in all,
        // yet one log line is expected. The error must still be found under both ids, although the
        // bytes were refused once.
        paint(*bad);
        warmedPaint(bad);
        warmedPaint(bad);
        EXPECT_EQ(scenes.loadError(id), "File too small for GLB.");
    }
    const std::vector<std::string> lines = log.lines();
    const auto refusals = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Device3D: failed to load model for ") != std::string::npos;
    });
    EXPECT_EQ(refusals, 1);
}

// The generated phone with a screen picture under the built-in sky, with its floor reflection and
// contact shadow: the screen shows the picture with the island cut black, the reflection and the
// shadow lie below the model. With VD_KEEP_RENDER set, the paintings are kept there.
TEST_F(DevicePipeline, TheGeneratedPhoneShowsItsScreenReflectionAndShadow) {
    QFile file(test::buildPath(VD_TEST_PHONE_GLB));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QImage screen(390, 844, QImage::Format_RGB32);
    screen.fill(QColor(255, 140, 30));
    // The layer takes the screen picture as an encoded file, so the image is written as a PNG into
    // memory.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    screen.save(&buffer, "PNG");
    LayerCommon common;
    common.id = "phone";
    common.bounds = QRectF(0, 0, 400, 500);
    Device3DFields fields;
    fields.glbBytes = std::make_shared<const QByteArray>(file.readAll());
    fields.screenBytes = std::make_shared<const QByteArray>(png);
    fields.catalogId = "phone_island";
    fields.yaw = 0;
    fields.pitch = 0;
    fields.pitch = 0.1;
    fields.groundShadow = true;
    fields.floorReflection = true;
    const auto device = std::make_shared<const Device3DLayer>(common, fields);
    Task<void> warming = warmDevice3DLayer(device);
    test::settle(warming);
    QImage painted(400, 500, QImage::Format_RGBA8888_Premultiplied);
    painted.fill(0);
    Canvas canvas(painted);
    paintDevice3DLayerBody(*device, canvas, LayerRenderContext{});

    // Nothing but the kind changes between the two layers, so a difference between the paintings
    // comes from it. The first painting is already finished, and the second warm-up under the same
    // id cannot alter it.
    fields.kind = Device3DKind::aiObject;
    const auto flat = std::make_shared<const Device3DLayer>(common, fields);
    Task<void> flatWarming = warmDevice3DLayer(flat);
    test::settle(flatWarming);
    QImage flatPainted(400, 500, QImage::Format_RGBA8888_Premultiplied);
    flatPainted.fill(0);
    Canvas flatCanvas(flatPainted);
    paintDevice3DLayerBody(*flat, flatCanvas, LayerRenderContext{});
    const QString keep = qEnvironmentVariable("VD_KEEP_RENDER");
    if (!keep.isEmpty()) {
        painted.save(keep + "/device_phone.png");
        flatPainted.save(keep + "/device_phone_ai_object.png");
    }
    const auto silhouette = Device3DImageCache::instance().silhouetteFor("phone");
    ASSERT_TRUE(silhouette);
    // The screen's middle is the picture's orange; the island near its top is black.
    const QColor middle = painted.pixelColor(200, 250);
    // The picture's orange is 255, 140, 30. The limits are loose because lighting and scaling
    // shift the colour, but they still rule out a black or white screen.
    EXPECT_GT(middle.red(), 180);
    EXPECT_LT(middle.blue(), 90);
    // Counts dark pixels in a window of 60 × 100 near the top. Full alpha is required because an
    // unpainted pixel is also black, with gray 0, and would be counted as island.
    int black = 0;
    for (int y = 40; y < 140; ++y)
        for (int x = 170; x < 230; ++x) black += qGray(painted.pixel(x, y)) < 30 && qAlpha(painted.pixel(x, y)) == 255;
    EXPECT_GT(black, 20) << "the island is cut black";
    // Below the model, the reflection and the shadow paint faintly; far to the side nothing does.
    const int below = static_cast<int>((*silhouette)[0] * 500.0 / 500) + 6;
    int faint = 0;
    for (int x = 100; x < 300; ++x) faint += qAlpha(painted.pixel(x, std::min(below, 499))) > 0;
    EXPECT_GT(faint, 50);
    EXPECT_EQ(qAlpha(painted.pixel(2, 2)), 0);
    EXPECT_NE(painted, flatPainted);
}

}  // namespace
}  // namespace vd
