// The JSON of the group, device, gradient fill, spotlight, magnifier and adjustment layers:
// written forms read back identical, the defaults of missing keys, and the read failures.
#include "layers/adjustment_layer/adjustment_layer.h"
#include "layers/collage/collage_layer.h"
#include "layers/device/device3d_layer.h"
#include "layers/gradient_fill/gradient_fill_layer.h"
#include "layers/group/group_layer.h"
#include "core/json/layer_read_error.h"
#include "layers/overlay/magnifier_layer.h"
#include "layers/overlay/spotlight_layer.h"
#include "services/project/layer_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace vd {
namespace {

// Each case continues this text, so it ends in a comma and leaves out bounds and type, which the
// cases supply. The transform is the 4x4 identity as 16 numbers. The id matters beyond this line:
// the writer builds asset names from it, so the "L1_" names in the tests below follow from "L1".
const char* const kCommon = R"("id":"L1","name":"Layer","isVisible":true,"isLocked":false,"opacity":1.0,"blendMode":3,)"
                            R"("transform":[1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0],)";

// Stands in for the project archive. The map is moved into the closure, so the loader owns its
// data and may outlive the caller's map. A name that is not in the map gives nullopt, the loader's
// way of saying "missing", so loaderOf({}) finds nothing at all.
AssetLoader loaderOf(LayerAssets assets) {
    return [assets = std::move(assets)](const std::string& reference) -> std::optional<QByteArray> {
        const auto it = assets.find(reference);
        if (it == assets.end()) return std::nullopt;
        return it->second;
    };
}

// The common keys followed by `own`, the rest of the map with or without its closing brace.
Json layerJson(std::string own) {
    // Drops one closing brace, and the next line puts one back, so both open and closed text work.
    // The text must not be empty. If its last value is itself an object, the outer brace has to be
    // written too: text ending in "template":{...} alone would lose the template's brace, while
    // {...}} loses just the outer one and gets it back.
    if (own.back() == '}') own.pop_back();
    return Json::parse("{" + std::string(kCommon) + own + "}");
}

// Written text parses with Python's own reader and means the same document.
void expectPythonReads(const Json& json) {
    // One file per test and process: suites run in parallel processes, and other runs of this
    // suite may share the temporary folder.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // A parameterised test has a slash in both its suite and its test name, as in
    // "Kinds/WrittenFormReadsBackIdentical" and "Kind/spotlight". Left in, they would point to
    // folders that do not exist. The replacement runs before TempDir() is put in front, so the
    // folder's own separators stay.
    std::string name = std::string(test->test_suite_name()) + "_" + test->name();
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string path = ::testing::TempDir() + name + "_" + std::to_string(::getpid()) + "_layer_json_check.json";
    // The stream is a temporary that is destroyed at the end of this statement. That flushes and
    // closes the file before python3 opens it; a named stream would still hold buffered text when
    // the command runs.
    std::ofstream(path) << json.dump();
    const std::string command = "python3 -c \"import json,sys; json.load(open(sys.argv[1]))\" " + path;
    // Only the exit status is looked at: an exception in json.load ends python3 with a non-zero
    // one. EXPECT rather than ASSERT lets the function go on after a failure, so the file is still
    // removed.
    EXPECT_EQ(std::system(command.c_str()), 0) << json.dump();
    std::remove(path.c_str());
}

// One case of the round trip. The name becomes the last part of the test's name, so gtest needs it
// unique and made of letters, digits and underscores. The text must be exactly what the writer
// produces, since the dumps are compared as strings: a key the writer leaves out, or 1 where it
// writes 1.0, fails the case.
struct RoundTrip {
    const char* name;
    const char* own;  // bounds, pivot and the kind's keys, as written
};

// Test names carry the case's name: the default printer would put pointer bytes in them.
void PrintTo(const RoundTrip& trip, std::ostream* out) {
    *out << trip.name;
}

class WrittenFormReadsBackIdentical : public ::testing::TestWithParam<RoundTrip> {};

// Goes from text to layer to text and back to a layer. The first half pins the written form, the
// second shows that what was written is enough to rebuild an equal layer.
TEST_P(WrittenFormReadsBackIdentical, Kind) {
    // The keys are the names the writer gives on its own, or the text could not come back
    // unchanged. The model's name is taken from a hash of its bytes, so editing "glTF-model" means
    // changing the name here and in the device case. The other names join the layer id with the
    // picture's use, or with the slot's index for a collage.
    LayerAssets assets{{"assets/glb_fa82eea0e54f4c848c86.glb", QByteArray("glTF-model")},
                       {"assets/L1_screen.png", QByteArray("screen")},
                       {"assets/L1_spatial_depth.png", QByteArray("depth")},
                       {"assets/L1_slot_0", QByteArray("jpeg")}};
    const Json text = layerJson(GetParam().own);
    const LayerPtr layer = layerFromJson(text, loaderOf(assets));
    const LayerJson written = layerToJson(*layer);
    // Comparing dumps is stricter than comparing Json values: 1 and 1.0 are equal as values but
    // differ as text, so this also catches a number that changes between integer and floating
    // point.
    EXPECT_EQ(written.json.dump(), text.dump());
    // Reads from the assets the writer returned, not from the map above. A picture or model that
    // the writer named in the JSON but did not hand over would be missing here.
    EXPECT_TRUE(layerFromJson(written.json, loaderOf(written.assets))->equals(*layer));
    // Equal layers must have equal hashes, and this layer was built from separate buffers, so a
    // hash taken from addresses rather than content would show up here.
    EXPECT_EQ(layerFromJson(written.json, loaderOf(written.assets))->hash(), layer->hash());
    expectPythonReads(written.json);
}

// Some values here are bound to rules that later tests check. A group's bounds are worked out from
// its children, so the group case repeats its spotlight's [0,0,10,10] and the frame without
// children has zeros. An adjustment layer reads with null bounds, hence its zeros. hdriIntensity
// is kept only beside an hdriId, and fitMode and frameBorder only beside "isFrame":true. Breaking
// one of these pairs makes the written text differ from the case.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WrittenFormReadsBackIdentical,
    ::testing::Values(
        RoundTrip{"spotlight", R"("bounds":[10.0,20.0,100.0,50.0],"pivotX":0.5,"pivotY":0.5,"type":"spotlight",)"
                               R"("shapeType":"rectangle","darkness":0.75,"feather":12.5,"overlayColor":4278190335})"},
        RoundTrip{"magnifierWithGlass",
                  R"("bounds":[0.0,0.0,80.0,80.0],"pivotX":0.5,"pivotY":0.5,"type":"magnifier","zoom":3.5,)"
                  R"("shapeType":"rectangle","cornerRadius":8.0,"refraction":1.2,"surfaceReach":0.6,)"
                  R"("dispersion":0.1,"borderWidth":0.0,"borderColor":4294967295})"},
        RoundTrip{"gradientFill",
                  R"("bounds":[0.0,0.0,400.0,200.0],"pivotX":0.5,"pivotY":0.5,"type":"gradientFill",)"
                  R"("ramp":{"method":"perceptual","colorStops":[{"color":4294901760,"position":0.0,"midpoint":0.3},)"
                  R"({"color":4278190335,"position":1.0}],"opacityStops":[{"opacity":0.5,"position":0.0},)"
                  R"({"opacity":1.0,"position":1.0}]},"shape":"diamond","originX":0.25,"originY":0.75,)"
                  R"("angleDeg":90.0,"scale":2.0,"aspect":3.0,"reverse":true,"dither":false})"},
        RoundTrip{"adjustment", R"("bounds":[0.0,0.0,0.0,0.0],"pivotX":0.5,"pivotY":0.5,"type":"adjustment",)"
                                R"("kind":"brightnessContrast","adjustments":{"brightness":0.2,"contrast":-0.1}})"},
        RoundTrip{"device", R"("bounds":[0.0,0.0,300.0,600.0],"pivotX":0.5,"pivotY":0.5,"type":"device3d",)"
                            R"("assetRef":"assets/glb_fa82eea0e54f4c848c86.glb","fileName":"phone.glb","yaw":0.1,)"
                            R"("pitch":0.0,"roll":0.0,"fov":40.0,"zoom":1.5,"screenMaterial":"Screen","poseId":"hero",)"
                            R"("groundShadow":true,"floorReflection":true,"kind":"prop","hdriId":"studio",)"
                            R"("hdriIntensity":1.5,"hdriRotation":0.25,"catalogId":"phone_island",)"
                            R"("materialOverrides":{"Body":{"color":4278190080,"roughness":0.5}},)"
                            R"("hiddenMaterials":["Glass","glow"],"screenAssetRef":"assets/L1_screen.png"})"},
        RoundTrip{"groupWithSceneAndRecords",
                  R"("bounds":[0.0,0.0,10.0,10.0],"pivotX":0.5,"pivotY":0.5,"type":"group",)"
                  R"("isExpanded":false,"isFrame":false,)"
                  R"("laurel":{"style":"olive","leafPairs":9,"curve":0.5,"gap":0.3,"heightScale":1.0,)"
                  R"("tilt":-10.0,"color":4294967295},"workflowId":"wf","workflowParams":{"a":1.5},)"
                  R"("skyReplacement":{"skyAsset":{"kind":"stock","id":"s1","location":"sky/s1.jpg",)"
                  R"("byteCount":42},"skyCrop":[0.0,0.0,10.0,5.0],"skyFlipH":true,"contractExpand":-2,)"
                  R"("skyLayerId":"A","foregroundLayerId":"B"},"elementRef":{"id":"el","rev":2},)"
                  R"("mockup":{"templateId":"t1","rev":3},)"
                  R"("spatialScene":{"version":3,"depthAssetRef":"assets/L1_spatial_depth.png",)"
                  R"("depthWidth":64,"depthHeight":32,"camera":{"vanishingX":0.4,"vanishingY":0.5,)"
                  R"("perspective":0.35},"planes":[{"layerId":"A","role":"background","z":-1.0,"order":0,)"
                  R"("baseTransform":[1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,5.0,0.0,0.0,1.0],)"
                  R"("safeTravelBounds":[0.0,0.0,10.0,10.0],"castsShadow":false}],)"
                  R"("motion":{"preset":"pushIn","amount":0.5,"durationSeconds":6.0,"loopStyle":"boomerang",)"
                  R"("focusPlaneId":"A"},"studio":{"lightAngleDegrees":90.0,"shadowsEnabled":true,)"
                  R"("shadowStrength":0.35,"shadowSoftness":0.4,"aperture":0.0}},)"
                  R"("children":[{"id":"A","name":"Spot","isVisible":true,"isLocked":false,"opacity":1.0,)"
                  R"("blendMode":3,"transform":[1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0],)"
                  R"("bounds":[0.0,0.0,10.0,10.0],"pivotX":0.5,"pivotY":0.5,"type":"spotlight",)"
                  R"("shapeType":"ellipse","darkness":0.6,"feather":24.0,"overlayColor":4278190080}]})"},
        RoundTrip{"generatorWithUnknownRecipe",
                  R"("bounds":[0.0,0.0,64.0,64.0],"pivotX":0.5,"pivotY":0.5,)"
                  R"("distortQuad":[0.0,0.0,70.0,0.0,64.0,64.0,0.0,64.0],"type":"generator",)"
                  R"("recipe":{"family":"pixel","token":"aurora","seed":4,"params":{"hue":[1,2]}},)"
                  R"("cornerTopLeft":4.0,"cornerTopRight":4.0,"cornerBottomLeft":0.0,"cornerBottomRight":0.0,)"
                  R"("isCornerRadiusLinked":false})"},
        RoundTrip{"generatorChart",
                  R"("bounds":[0.0,0.0,300.0,200.0],"pivotX":0.5,"pivotY":0.5,"type":"generator",)"
                  R"("recipe":{"family":"chart","token":"chart","kind":"line","data":{"values":[1,2,3]}},)"
                  R"("cornerTopLeft":0.0,"cornerTopRight":0.0,"cornerBottomLeft":0.0,"cornerBottomRight":0.0,)"
                  R"("isCornerRadiusLinked":true})"},
        RoundTrip{"collage",
                  R"("bounds":[0.0,0.0,300.0,200.0],"pivotX":0.5,"pivotY":0.5,"type":"collage","layout":"polaroid",)"
                  R"("spacing":8.0,"outerMargin":4.0,"columns":3,"background":{"type":"solid","color":4278190080},)"
                  R"("backgroundTransparent":true,"cornerRadius":6.0,"borderWidth":2.0,)"
                  R"("borderFill":{"type":"solid","color":4294901760},"polaroidSeed":7.0,)"
                  R"("slots":[{"assetRef":"assets/L1_slot_0","w":400,"h":200,"fileName":"a.jpg","cropX":-0.5,)"
                  R"("cropY":0.0,"cropZoom":2.0,"caption":"Day one"}]})"},
        RoundTrip{"frame", R"("bounds":[0.0,0.0,0.0,0.0],"pivotX":0.5,"pivotY":0.5,"type":"group","isExpanded":true,)"
                           R"("isFrame":true,"fitMode":"contain","frameBorder":{"style":"dotted","width":4.0,)"
                           R"("color":16777215},"children":[]})"}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// None of these inputs makes the read fail: numbers out of range are clamped, unknown names fall
// back to a default, and a gradient ramp of the wrong JSON type is replaced as a whole.
TEST(ContainerOverlayLayerJson, MissingKeysTakeTheirDefaultsAndClamps) {
    const AssetLoader none = loaderOf({});
    const LayerPtr spotPtr =
        layerFromJson(layerJson(R"("bounds":[0,0,1,1],"type":"spotlight","shapeType":"hexagon","darkness":1.4,)"
                                R"("feather":500})"),
                      none);
    // The cast is unchecked and relies on the "type" key in the text above. The reference points
    // into the layer that spotPtr owns, so the pointer has to stay in a named variable.
    const auto& spot = static_cast<const SpotlightLayer&>(*spotPtr);
    // "hexagon" is no shape the spotlight knows, so it becomes an ellipse. Darkness 1.4 is cut to
    // 1.0 and feather 500 to 400, while the colour, absent from the text, becomes opaque black.
    EXPECT_EQ(spot.fields().shapeType, ShapeType::ellipse);
    EXPECT_EQ(spot.fields().darkness, 1.0);
    EXPECT_EQ(spot.fields().feather, 400.0);
    EXPECT_EQ(spot.fields().overlayColor, 0xFF000000u);

    const LayerPtr lens = layerFromJson(layerJson(R"("bounds":[0,0,1,1],"type":"magnifier","zoom":40)"), none);
    const Json lensJson = layerToJson(*lens).json;
    EXPECT_EQ(lensJson["zoom"], 16.0);
    // A magnifier without refraction has no glass, and its glass keys are left out of the written
    // form even though the fields hold defaults, such as the reach of 0.45 below.
    EXPECT_FALSE(lensJson.contains("refraction") || lensJson.contains("surfaceReach") ||
                 lensJson.contains("shapeType"));
    EXPECT_EQ(static_cast<const MagnifierLayer&>(*lens).fields().surfaceReach, 0.45);
    // A refraction as small as 0.0005 counts as no glass, so the stored reach of 0.6 is passed
    // over and the default 0.45 stays. In the magnifierWithGlass case above, refraction 1.2 keeps
    // the same 0.6.
    const LayerPtr clear = layerFromJson(
        layerJson(R"("bounds":[0,0,1,1],"type":"magnifier","refraction":0.0005,"surfaceReach":0.6})"), none);
    EXPECT_EQ(static_cast<const MagnifierLayer&>(*clear).fields().surfaceReach, 0.45);

    const LayerPtr fillPtr =
        layerFromJson(layerJson(R"("bounds":[0,0,400,200],"type":"gradientFill","aspect":100,"ramp":7)"), none);
    const auto& fill = static_cast<const GradientFillLayer&>(*fillPtr);
    EXPECT_EQ(fill.fields().aspect, 20.0);
    EXPECT_EQ(fill.fields().ramp, GradientRamp::defaultRamp());
    EXPECT_TRUE(fill.fields().dither);
    // points() gives the end first and the start second. For bounds of 400 by 200 the start is the
    // centre, (200,100), and with the default angle and scale the end lies 400 to its right, at x
    // = 600, outside the bounds.
    const auto [end, start] = fill.points();
    EXPECT_EQ(start, QPointF(200, 100));
    EXPECT_EQ(end, QPointF(600, 100));

    const LayerPtr adjustmentPtr = layerFromJson(
        layerJson(R"("bounds":[5,5,50,50],"type":"adjustment","kind":"Curves","adjustments":{"exposure":0.5}})"), none);
    const auto& adjustment = static_cast<const AdjustmentLayer&>(*adjustmentPtr);
    // Kind names are matched with their case, so "Curves" falls back to brightnessContrast. The
    // exposure of 0.5 is not taken along with it and reads as 0.0, and the stored bounds of 50 by
    // 50 are dropped.
    EXPECT_EQ(adjustment.adjustmentKind(), AdjustmentKind::brightnessContrast);
    EXPECT_EQ(adjustment.adjustments().exposure, 0.0);
    EXPECT_TRUE(adjustment.bounds().isNull());
}

// Covers a collage that gives its background as a plain colour number under backgroundColor.
// 4278190080 is 0xFF000000, which has to arrive as a solid fill; the border, with no key at all,
// becomes solid white.
TEST(ContainerOverlayLayerJson, CollageOlderColoursAndMissingSlots) {
    const LayerPtr layer = layerFromJson(
        layerJson(R"("bounds":[0,0,10,10],"type":"collage","backgroundColor":4278190080,"layout":"Grid",)"
                  R"("slots":[{"assetRef":"assets/a"},{"assetRef":"assets/gone"},{"assetRef":"assets/b","w":3.7}]})"),
        loaderOf({{"assets/a", QByteArray("A")}, {"assets/b", QByteArray("B")}}));
    const CollageFields& f = static_cast<const CollageLayer&>(*layer).fields();
    EXPECT_EQ(f.background, FillStyle(SolidFill{0xFF000000u}));
    EXPECT_EQ(f.borderFill, FillStyle(SolidFill{0xFFFFFFFFu}));
    EXPECT_EQ(f.layout, CollageLayout::grid);
    // Three slots are listed, but the loader has no "assets/gone", so that slot is dropped without
    // an error. The check is an ASSERT because the lines below index the second slot.
    ASSERT_EQ(f.collageSlots.size(), 2u);
    EXPECT_EQ(*f.collageSlots[1].bytes, QByteArray("B"));
    // The fraction is cut off, not rounded: 3.7 becomes 3.
    EXPECT_EQ(f.collageSlots[1].w, 3);
    // Written again, the remaining slots are renumbered.
    const LayerJson written = layerToJson(*layer);
    // The name comes from the layer id and the slot's present position. The picture read from
    // "assets/b" stood at index 2, moved to 1 when the missing slot went, and is written as slot
    // 1; its old name is not kept.
    EXPECT_EQ(written.json["slots"][1]["assetRef"], "assets/L1_slot_1");
    EXPECT_EQ(written.assets.at("assets/L1_slot_1"), QByteArray("B"));
    // A picture that cannot be found costs one slot, but a reference that is not a string fails
    // the whole layer.
    EXPECT_THROW(
        layerFromJson(layerJson(R"("bounds":[0,0,1,1],"type":"collage","slots":[{"assetRef":3}]})"), loaderOf({})),
        LayerTypeError);
}

TEST(ContainerOverlayLayerJson, ContentAlongPathNeedsAnImageTemplate) {
    // A complete shape layer that can be read by itself, so the failure below comes from its kind
    // and not from a missing key.
    const std::string shape =
        R"({"id":"T","name":"t","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[0,0,5,5],)"
        R"("type":"shape","shapeType":"star"})";
    const std::string own = R"("bounds":[0,0,1,1],"type":"contentAlongPath","path":{"anchors":[],"closed":false},)";
    // Written as try and catch because the message is checked too, which EXPECT_THROW cannot do.
    // ADD_FAILURE covers the case where nothing is thrown.
    try {
        layerFromJson(layerJson(own + R"("template":)" + shape + "}"), loaderOf({}));
        ADD_FAILURE();
    } catch (const LayerStateError& error) {
        EXPECT_STREQ(error.what(), "contentAlongPath template must be an ImageLayer");
    }
    EXPECT_THROW(layerFromJson(layerJson(own + R"("template":7})"), loaderOf({})), LayerTypeError);
    // A template of a kind this reader lacks makes the whole layer one the loader skips.
    LayerReadContext context;
    // The inner brace closes the template and the outer one the layer, so layerJson has a brace to
    // take off. The list is read through readLayerList because that is where an unknown kind turns
    // into a skipped layer and a count in the context.
    const Json list = Json::array({layerJson(own + R"("template":{"id":"I","name":"i","transform":)"
                                                   R"([1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],"bounds":[0,0,1,1],)"
                                                   R"("type":"hologram"}})")});
    EXPECT_TRUE(readLayerList(list, loaderOf({}), context).empty());
    EXPECT_EQ(context.skippedLayers, 1);
}

TEST(ContainerOverlayLayerJson, AssetReferencesOutsideTheirFolderAreNotLookedUp) {
    // The archive here would answer any name; the reader must not ask for these.
    std::vector<std::string> asked;
    // Answers every name and records it, so a reference that yields nothing was turned down by the
    // reader itself and not by a missing entry. The vector is captured by reference and must
    // outlive the loader.
    const AssetLoader anything = [&asked](const std::string& reference) -> std::optional<QByteArray> {
        asked.push_back(reference);
        return QByteArray("bytes");
    };
    // Covers climbing out, absolute paths, another folder, a backslash and a drive letter. Two of
    // them do start with "assets/": one climbs out again afterwards, and the other names no file.
    for (const char* reference : {"../secret.glb", "/etc/passwd", "assets/../masks/m.png", "masks/m.png",
                                  "assets\\x.glb", "C:/x.glb", "assets/"}) {
        // Going through Json quotes the name and escapes its backslash, which would otherwise make
        // the surrounding text invalid JSON.
        const Json ref = reference;
        EXPECT_THROW(layerFromJson(layerJson(R"("bounds":[0,0,1,1],"type":"device3d","assetRef":)" + ref.dump() + "}"),
                                   anything),
                     LayerStateError)
            << reference;
        // The same refusal has two outcomes: a device cannot exist without its model, so its read
        // throws, while a collage just loses the slot and is still read.
        const LayerPtr collage = layerFromJson(
            layerJson(R"("bounds":[0,0,1,1],"type":"collage","slots":[{"assetRef":)" + ref.dump() + "}]}"), anything);
        EXPECT_TRUE(static_cast<const CollageLayer&>(*collage).fields().collageSlots.empty()) << reference;
    }
    // The results above would look the same if the loader had been asked and its answer thrown
    // away; only the empty record shows that no lookup took place.
    EXPECT_TRUE(asked.empty());
}

TEST(ContainerOverlayLayerJson, DeviceKindsOlderFormAndMissingAssets) {
    const LayerAssets model{{"assets/m.glb", QByteArray("model")}};
    // Each call reads a new layer from text. The parts may be left without a closing brace, which
    // is what lets the checks append keys to base; layerJson adds the brace at the end.
    const auto device = [&](const std::string& own) {
        return std::static_pointer_cast<const Device3DLayer>(
            layerFromJson(layerJson(R"("bounds":[0,0,1,1],)" + own), loaderOf(model)));
    };
    const auto base = std::string(R"("type":"device3d","assetRef":"assets/m.glb")");
    // The defaults depend on the type name: "device3d" without angles is turned by 0.5 and tilted
    // by 0.2, while the older "device" form starts at a yaw of 0.0.
    EXPECT_EQ(device(base)->fields().yaw, 0.5);
    EXPECT_EQ(device(base)->fields().pitch, 0.2);
    EXPECT_EQ(device(R"("type":"device","assetRef":"assets/m.glb")")->fields().yaw, 0.0);
    // The aiObject flag counts only when kind is not a string. With kind 3 the flag decides; with
    // "robot" there is a string, though an unknown one, so the result is a plain device and the
    // flag is ignored.
    EXPECT_EQ(device(base + R"(,"kind":3,"aiObject":true)")->fields().kind, Device3DKind::aiObject);
    EXPECT_EQ(device(base + R"(,"kind":"robot","aiObject":true)")->fields().kind, Device3DKind::device);
    // Without an environment its strength is neither written nor taken.
    EXPECT_EQ(device(base + R"(,"hdriIntensity":1.5)")->fields().hdriIntensity, 1.0);
    EXPECT_EQ(device(base + R"(,"hdriId":"sky","hdriIntensity":1.5)")->fields().hdriIntensity, 1.5);
    // A copy, since the layer it comes from is gone at the end of the statement. Setting the
    // strength directly gives a state the reader does not produce, which is needed to test the
    // writer's half of the rule.
    Device3DFields unlit = device(base)->fields();
    unlit.hdriIntensity = 1.5;
    EXPECT_FALSE(layerToJson(Device3DLayer(device(base)->common(), unlit)).json.contains("hdriIntensity"));
    // Missing screen: no picture; missing model: the read fails.
    EXPECT_FALSE(device(base + R"(,"screenAssetRef":"assets/gone.png")")->fields().screenBytes);
    EXPECT_THROW(device(R"("type":"device3d","assetRef":"assets/gone.glb")"), LayerStateError);
    try {
        device(R"("type":"device","fileName":"x.glb")");
        FAIL();
    } catch (const LayerStateError& error) {
        // With no assetRef key at all, the message has "null" in place of the name.
        EXPECT_STREQ(error.what(), "Missing asset: null");
    }
}

// The archive name of a model depends on its bytes alone, not on the layer id or on which buffer
// holds them, so projects with the same phone twice store it once.
TEST(ContainerOverlayLayerJson, EqualModelsShareOneArchiveEntry) {
    LayerCommon common;
    common.id = "D1";
    common.name = "Phone";
    Device3DFields fields;
    fields.glbBytes = std::make_shared<const QByteArray>("same model bytes");
    const Device3DLayer first(common, fields);
    common.id = "D2";
    fields.glbBytes = std::make_shared<const QByteArray>("same model bytes");  // another buffer, equal bytes
    const Device3DLayer second(common, fields);
    const LayerJson a = layerToJson(first);
    const LayerJson b = layerToJson(second);
    EXPECT_EQ(a.json["assetRef"], b.json["assetRef"]);
    // sha1("same model bytes"), its first 20 hex digits, as sha1sum prints it.
    FILE* pipe = popen("printf 'same model bytes' | sha1sum | cut -c1-20", "r");
    ASSERT_NE(pipe, nullptr);
    char digest[64] = {};
    ASSERT_NE(fgets(digest, sizeof digest, pipe), nullptr);
    pclose(pipe);
    // The digest comes from a separate tool, so this checks the name against something other than
    // the writer's own hashing. cut prints 20 digits and a newline, and taking 20 characters drops
    // the newline. printf adds no newline to the input, which would change the hash.
    EXPECT_EQ(a.json["assetRef"], "assets/glb_" + std::string(digest, 20) + ".glb");
    LayerAssets merged = a.assets;
    // Inserting keeps the entry already there when the name is the same, so a size of 1 means that
    // both layers used one name and brought no other asset.
    merged.insert(b.assets.begin(), b.assets.end());
    EXPECT_EQ(merged.size(), 1u);
}

TEST(ContainerOverlayLayerJson, SpatialSceneFailures) {
    const LayerAssets depth{{"assets/d.png", QByteArray("png")}};
    const auto readGroup = [&](const std::string& scene) {
        return layerFromJson(
            layerJson(R"("bounds":[0,0,0,0],"type":"group","children":[],"spatialScene":)" + scene + "}"),
            loaderOf(depth));
    };
    struct Case {
        std::string scene;
        std::string message;
    };
    // Each scene has one thing wrong, so its message can come from just that check. The third also
    // shows that a missing version is accepted, since the read gets as far as the picture. In the
    // last, the planes differ in z, yet sharing a layerId is enough to be refused.
    const Case cases[] = {
        {R"({"version":4,"depthAssetRef":"assets/d.png"})", "Unsupported spatial scene version: 4"},
        {R"({"version":3})", "Spatial scene is missing depthAssetRef"},
        {R"({"depthAssetRef":"assets/none.png"})", "Missing asset: assets/none.png"},
        {R"({"depthAssetRef":"assets/d.png","planes":[{"layerId":"A"},{"layerId":"A","z":2}]})",
         "Spatial plane layer ids must be unique"},
    };
    for (const Case& c : cases) {
        try {
            readGroup(c.scene);
            ADD_FAILURE() << c.scene;
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
    // Values of the wrong JSON type are reported as LayerTypeError, separately from the messages
    // above: a number as the reference here, and an object in place of the list of planes below.
    EXPECT_THROW(readGroup(R"({"depthAssetRef":7})"), LayerTypeError);
    EXPECT_THROW(readGroup(R"({"depthAssetRef":"assets/d.png","planes":{}})"), LayerTypeError);

    // Version 2 without studio; a plane without order takes its index; an unknown role is content.
    const auto group = std::static_pointer_cast<const GroupLayer>(readGroup(
        R"({"version":2,"depthAssetRef":"assets/d.png","planes":[{"layerId":"A"},{"layerId":"B","role":"hero"}],)"
        R"("motion":{"preset":"pushIn"}})"));
    const SpatialSceneData& scene = *group->fields().spatialScene;
    EXPECT_FALSE(scene.studio());
    // Plane B stands second and has no order key, so it gets index 1.
    EXPECT_EQ(scene.planes()[1].order, 1);
    EXPECT_EQ(scene.planes()[1].role, SpatialPlaneRole::content);
    // The motion object names only its preset; amount, duration and loop style are filled in one
    // by one.
    EXPECT_EQ(scene.motion()->amount, 0.35);
    EXPECT_EQ(scene.motion()->durationSeconds, 4.0);
    EXPECT_EQ(scene.motion()->loopStyle, SpatialLoopStyle::loop);
}

TEST(ContainerOverlayLayerJson, GroupChildrenFrameAndMockup) {
    const AssetLoader none = loaderOf({});
    // The last row of the transform holds the offset (10,20). With bounds of 30 by 40 at the
    // origin, the child covers (10,20,30,40) in its parent, which is what the group's bounds are
    // checked against.
    const std::string child =
        R"({"id":"C","name":"c","transform":[1,0,0,0,0,1,0,0,0,0,1,0,10,20,0,1],"bounds":[0,0,30,40],)"
        R"("type":"spotlight"})";
    const auto group = std::static_pointer_cast<const GroupLayer>(
        layerFromJson(layerJson(R"("bounds":[0,0,999,999],"type":"group","fitMode":"Contain",)"
                                R"("mockup":{"templateId":"t","rev":"x"},"children":[)" +
                                child +
                                R"(,{"id":"U","name":"u","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],)"
                                R"("bounds":[0,0,1,1],"type":"hologram"}]})"),
                      none));
    // The unknown child kind is left out; the stored bounds give way to the children's.
    ASSERT_EQ(group->children().size(), 1u);
    EXPECT_EQ(group->bounds(), QRectF(10, 20, 30, 40));
    EXPECT_EQ(group->fields().fitMode, FrameFitMode::cover);
    // A plain group takes no frame settings: they would not be written back.
    const auto plain = std::static_pointer_cast<const GroupLayer>(layerFromJson(
        layerJson(R"("bounds":[0,0,0,0],"type":"group","fitMode":"contain","frameBorder":{"width":2,"color":1},)"
                  R"("children":[]})"),
        none));
    EXPECT_EQ(plain->fields().fitMode, FrameFitMode::cover);
    EXPECT_FALSE(plain->fields().frameBorder);
    // A revision that is not a number reads as 0, and the template id is kept.
    EXPECT_EQ(group->fields().mockup, (MockupInfo{"t", 0}));
    const auto frame = std::static_pointer_cast<const GroupLayer>(layerFromJson(
        layerJson(R"("bounds":[0,0,0,0],"type":"group","isFrame":true,"mockup":{"templateId":"t"},"children":[])"),
        none));
    // The reverse of the plain group above: a frame takes no mockup, even when the text has one.
    EXPECT_FALSE(frame->fields().mockup);
    EXPECT_EQ(frame->maskLayer(), nullptr);
    // A child that fails to read fails the group.
    EXPECT_THROW(layerFromJson(layerJson(R"("bounds":[0,0,0,0],"type":"group","children":[{"id":"X"}]})"), none),
                 LayerTypeError);
    // The children key is required. An empty list is a valid group, as above, but leaving the key
    // out is an error and not read as "no children".
    EXPECT_THROW(layerFromJson(layerJson(R"("bounds":[0,0,0,0],"type":"group"})"), none), LayerTypeError);
}

}  // namespace
}  // namespace vd
