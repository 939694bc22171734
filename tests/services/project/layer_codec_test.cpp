// The layer JSON codec: the frame every kind shares, its failures, the skipping of unknown
// kinds, and the vector icon kind end to end.
#include "services/project/layer_codec.h"

#include "framework/logging/log_capture.h"
#include "layers/base/element_ref.h"
#include "core/json/layer_read_error.h"
#include "layers/vector_icon/vector_icon_layer.h"
#include "services/project/layer_transform_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace vd {
namespace {

// Checks the codec through the vector icon kind: JSON is read into a layer, written out and read
// again, with the smallest icon for defaults and failures and a full one for the round trip. Most
// cases lay one changed key over the smallest icon and expect either a default or a particular
// error type. Reading a single layer throws on an unknown kind, while reading a list skips it and
// counts it in the context. That context also carries the nesting depth and the layer total, so
// tests of the limits set it before they read.
const AssetLoader kNoAssets = [](const std::string&) { return std::optional<QByteArray>(); };

// The smallest readable icon; `extra` is merged over it.
Json icon(const Json& extra = Json::object()) {
    Json json = Json::parse(R"({"id":"L1","name":"Icon","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],
                                "bounds":[0,0,100,50],"type":"vector_icon","svgPath":"M0 0L10 10Z"})");
    // A merged key replaces or adds but cannot remove, so tests of missing keys erase them from
    // the result.
    for (const auto& [key, value] : extra.items()) json[key] = value;
    return json;
}

LayerPtr read(const Json& json) {
    return layerFromJson(json, kNoAssets);
}

TEST(LayerCodecCommon, MinimalMapTakesEveryDefault) {
    const LayerPtr layer = read(icon());
    const LayerCommon& c = layer->common();
    EXPECT_TRUE(c.isVisible);
    EXPECT_FALSE(c.isLocked);
    EXPECT_EQ(c.opacity, 1.0);
    EXPECT_EQ(c.blendMode, BlendMode::srcOver);
    EXPECT_EQ(c.pivotNormalized, QPointF(0.5, 0.5));
    EXPECT_TRUE(c.effects.empty());
    EXPECT_FALSE(c.isPreview);
    const auto& vector = static_cast<const VectorIconLayer&>(*layer);
    EXPECT_EQ(vector.viewBox(), QSizeF(256, 256));
    EXPECT_FALSE(vector.fillStyle());

    // At its defaults the writer leaves every optional key out.
    const Json written = layerToJson(*layer).json;
    // Omitting defaults must lose nothing: the shorter JSON has to read back as an equal layer,
    // which the last check confirms.
    for (const char* key : {"fillOpacity", "effects", "clipToBelow", "animation", "linkId", "warp", "puppet",
                            "distortQuad", "material", "extendedBlend", "blending"})
        EXPECT_FALSE(written.contains(key)) << key;
    EXPECT_TRUE(layer->equals(*read(written)));
}

TEST(LayerCodecCommon, BlendModeIndices) {
    // Valid indices run from 0 (clear) to 28 (luminosity); values just outside either end are
    // index errors.
    EXPECT_EQ(read(icon({{"blendMode", 28}}))->common().blendMode, BlendMode::luminosity);
    EXPECT_EQ(read(icon({{"blendMode", 0}}))->common().blendMode, BlendMode::clear);
    EXPECT_EQ(read(icon({{"blendMode", 11}}))->common().blendMode, BlendMode::xorMode);
    EXPECT_THROW(read(icon({{"blendMode", 29}})), LayerIndexError);
    EXPECT_THROW(read(icon({{"blendMode", -1}})), LayerIndexError);
    // A fraction is a type error; it is not truncated to 3.
    EXPECT_THROW(read(icon({{"blendMode", 3.5}})), LayerTypeError);
}

TEST(LayerCodecCommon, MalformedTransformsReadAsIdentityAndReportOnce) {
    // The report is made once and that state outlives a single read, so it is reset here to keep
    // an earlier malformed transform from using it up.
    resetMalformedTransformReportForTesting();
    std::vector<std::string> reports;
    // The reporter holds a reference to the local list, so it has to be removed before this test
    // returns.
    setMalformedTransformReporter([&](const MalformedTransformError& e) { reports.push_back(e.toString()); });
    LogCapture log;
    Json fifteen = Json::array();
    for (int i = 0; i < 15; ++i) fifteen.push_back(2.0);
    EXPECT_EQ(read(icon({{"transform", fifteen}}))->common().transform, glm::dmat4(1.0));
    EXPECT_TRUE(log.contains("layer_serialization: malformed transform (15 entries) - using identity"));
    // This list has the right 16 entries, so only the text at index 3 makes it malformed.
    Json withText = Json::parse("[2,0,0,0,0,2,0,0,0,0,1,0,5,6,0,1]");
    withText[3] = "x";
    EXPECT_EQ(read(icon({{"transform", withText}}))->common().transform, glm::dmat4(1.0));
    // Two malformed transforms were read, but only the first, with 15 entries, is reported. It is
    // also the one logged above.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "MalformedTransformError: 15 entries, 0 non-finite, 0 non-numeric");
    // Ends the reporter's use of the local list.
    setMalformedTransformReporter(nullptr);

    // A usable list is column by column, translation at 12 and 13.
    const glm::dmat4 m =
        read(icon({{"transform", Json::parse("[2,0,0,0,0,2,0,0,0,0,1,0,5,6,0,1]")}}))->common().transform;
    // glm indexes by column and then row, so entry 12 is m[3][0] and entry 13 is m[3][1].
    EXPECT_EQ(m[3][0], 5.0);
    EXPECT_EQ(m[3][1], 6.0);
    EXPECT_EQ(m[0][0], 2.0);
    // Falling back to the identity covers lists only; a transform that is not a list fails the
    // read.
    EXPECT_THROW(read(icon({{"transform", "identity"}})), LayerTypeError);
}

TEST(LayerCodecCommon, RequiredAndMistypedKeysFail) {
    for (const char* key : {"id", "name", "transform", "bounds", "type"}) {
        Json json = icon();
        json.erase(key);
        EXPECT_THROW(read(json), LayerTypeError) << key;
    }
    // An array of pairs, not a map, because "effects" appears twice: once as an object and once as
    // a list with an entry that is no object. Nothing is coerced, so 1 is not true and "0.5" is
    // not a number.
    const std::pair<const char*, Json> mistyped[] = {{"isVisible", 1},
                                                     {"opacity", "1"},
                                                     {"effects", Json::object()},
                                                     {"effects", Json::array({1})},
                                                     {"material", "solid"},
                                                     {"blending", 1},
                                                     {"linkId", 5},
                                                     {"extendedBlend", 1},
                                                     {"bounds", "box"},
                                                     {"pivotX", "0.5"},
                                                     {"svgPath", 1}};
    for (const auto& [key, value] : mistyped) EXPECT_THROW(read(icon({{key, value}})), LayerTypeError) << key;
    // Too few entries is an index error, kept apart from the type error for bounds that are not a
    // list.
    EXPECT_THROW(read(icon({{"bounds", Json::array({1, 2, 3})}})), LayerIndexError);
    EXPECT_THROW(read(Json::array()), LayerTypeError);
}

TEST(LayerCodecCommon, RegistriesDecideEffectsAndMaterials) {
    // Written as try and catch, not EXPECT_THROW, because the message has to name the refused
    // type.
    try {
        read(icon({{"effects", Json::parse(R"([{"type":"sparkle","id":"e"}])")}}));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown effect type: sparkle");
    }
    try {
        read(icon({{"material", Json::parse(R"({"type":"wood"})")}}));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown material type: wood");
    }
}

TEST(LayerCodecCommon, ExtendedBlendNamesAreExact) {
    EXPECT_EQ(read(icon({{"extendedBlend", "hardMix"}}))->common().extendedBlend, ExtendedBlendMode::hardMix);
    // Names are case sensitive, and an unknown one reads as no extended blend instead of failing
    // the layer.
    EXPECT_FALSE(read(icon({{"extendedBlend", "hardmix"}}))->common().extendedBlend);
}

TEST(LayerCodecCommon, AnimationWithoutMotionKeepsTheDefault) {
    // A side of kind "none" and a null side both count as no motion.
    const LayerPtr layer = read(icon({{"animation", Json::parse(R"({"in":{"kind":"none"},"out":null})")}}));
    EXPECT_TRUE(layer->common().animation.isNone());
}

// Every key the frame and the icon write, with values that differ from the defaults.
const char* const kFullIcon = R"({"id":"L7","name":"Ring","isVisible":false,"isLocked":true,"opacity":0.5,)"
                              R"("fillOpacity":0.25,"blendMode":24,)"
                              R"("transform":[1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,12.5,-3.0,0.0,1.0],)"
                              R"("bounds":[0.0,0.0,120.0,80.0],"pivotX":0.25,"pivotY":0.75,)"
                              R"("effects":[{"type":"drop_shadow","id":"e1","isEnabled":true,"opacity":1.0,)"
                              R"("blendMode":3,"fillStyle":{"type":"solid","color":3422552064},)"
                              R"("offsetDx":0.0,"offsetDy":4.0,"blur":8.0,"spread":0.0}],)"
                              R"("clipToBelow":true,"linkId":"chain","extendedBlend":"divide",)"
                              R"("type":"vector_icon","svgPath":"M0 0L10 0L10 10Z","catalogId":"ring",)"
                              R"("viewBoxW":24.0,"viewBoxH":24.0,"fillStyle":{"type":"solid","color":4294901760},)"
                              R"("strokeStyle":{"type":"solid","color":4278190080},"strokeWidth":1.5})";

TEST(LayerCodecRoundTrip, JsonToValueToJsonIsIdentical) {
    const Json text = Json::parse(kFullIcon);
    const LayerPtr layer = read(text);
    const LayerJson written = layerToJson(*layer);
    EXPECT_EQ(written.json.dump(), text.dump());
    // An icon keeps everything in its JSON, so it writes no asset entries.
    EXPECT_TRUE(written.assets.empty());
    EXPECT_TRUE(read(written.json)->equals(*layer));
    // Layers that compare equal must also hash equal, or hashed lookups would miss them.
    EXPECT_EQ(read(written.json)->hash(), layer->hash());
}

// Takes key order from another JSON parser, whose dict keeps the order of the text. It needs
// python3 on the path and a POSIX popen.
TEST(LayerCodecRoundTrip, PythonReadsTheKeysInTheWrittenOrder) {
    const std::string path = testing::TempDir() + "layer_codec_icon.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // command opens it.
    std::ofstream(path) << layerToJson(*read(Json::parse(kFullIcon))).json.dump();
    const std::string command =
        "python3 -c \"import json,sys; d=json.load(open(sys.argv[1])); "
        "print(','.join(list(d)[:8]), d['transform'][12], d['viewBoxW'])\" " +
        path;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512] = {};
    // Reads one byte less than the buffer holds, which keeps the final zero in place.
    const size_t n = fread(buffer, 1, sizeof(buffer) - 1, pipe);
    // pclose waits for the command and returns its status, so a failed parse or a missing key in
    // the script stops the test here.
    ASSERT_EQ(pclose(pipe), 0);
    // The first eight keys are joined by commas, and print puts spaces before the two numbers and
    // a newline at the end.
    EXPECT_EQ(std::string(buffer, n), "id,name,isVisible,isLocked,opacity,fillOpacity,blendMode,transform 12.5 24.0\n");
}

TEST(LayerCodecSkipping, UnknownKindsAreSkippedCountedAndLogged) {
    LogCapture log;
    try {
        read(icon({{"type", "hologram"}}));
        FAIL();
    } catch (const LayerUnsupportedError& e) {
        EXPECT_STREQ(e.what(), "Unknown layer type: hologram");
    }
    LayerReadContext context;
    // The unknown kind stands in the middle, so the check on layers[1] shows that reading went on
    // after it and kept the order.
    const Json list = Json::array({icon(), icon({{"type", "hologram"}, {"id", "L2"}}), icon({{"id", "L3"}})});
    const std::vector<LayerPtr> layers = readLayerList(list, kNoAssets, context);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[1]->id(), "L3");
    EXPECT_EQ(context.skippedLayers, 1);
    EXPECT_TRUE(log.contains("Skipping unknown layer on load: Unknown layer type: hologram"));
    // Other failures stay fatal to the load.
    EXPECT_THROW(readLayerList(Json::array({icon({{"blendMode", 40}})}), kNoAssets, context), LayerIndexError);
}

TEST(LayerCodecSkipping, NestingAndCountAreBounded) {
    LayerReadContext context;
    // At the limit itself one more layer is already refused.
    context.depth = LayerReadContext::kMaxDepth;
    EXPECT_THROW(layerFromJson(icon(), kNoAssets, context), LayerStateError);
    // A refused read must leave the depth as it found it, or later reads with the same context
    // would be refused too early.
    EXPECT_EQ(context.depth, LayerReadContext::kMaxDepth);
    // The count runs over every list of one read: the last layer allowed reads, the next is refused.
    LayerReadContext counted;
    // Starting one below the limit avoids building thousands of layers: the next read fills the
    // last place and the one after it, on the same context, fails.
    counted.layers = LayerReadContext::kMaxLayers - 1;
    EXPECT_EQ(readLayerList(Json::array({icon()}), kNoAssets, counted).size(), 1u);
    try {
        readLayerList(Json::array({icon()}), kNoAssets, counted);
        FAIL();
    } catch (const LayerStateError& e) {
        EXPECT_STREQ(e.what(), "The project holds more than 20000 layers");
    }
}

TEST(LayerCodecAssets, FileNamesArePlainEntryNames) {
    EXPECT_EQ(layer_codec::assetReference("assets/", "L1", "photo.png"), "assets/L1_photo.png");
    // Covers parent steps, absolute paths, backslashes, drive prefixes and the empty name.
    for (std::string bad : {"../x.png", "a/../../x", "/etc/passwd", "\\x", "C:x.png", "a\\b", "", ".."})
        EXPECT_THROW(layer_codec::assetReference("assets/", "L1", bad), LayerStateError) << bad;
    // The explicit length of 3 is needed: without it the string would end at the zero byte and
    // become the acceptable name "a".
    EXPECT_THROW(layer_codec::assetReference("assets/", "L1", std::string("a\0b", 3)), LayerStateError);
    // Two dots inside a longer name are fine, and so is a forward slash; only a whole ".." segment
    // climbs.
    EXPECT_TRUE(layer_codec::isPlainEntryName("a..b/c.png"));
}

TEST(ElementRef, ReadsFromAnyValue) {
    // Fractions are cut toward zero, so 3.9 gives 3 and -2.5 gives -2, while a revision that is
    // not a number becomes 1.
    EXPECT_EQ(ElementRef::fromJson(Json::parse(R"({"id":"e","rev":3.9})")), (ElementRef{"e", 3}));
    EXPECT_EQ(ElementRef::fromJson(Json::parse(R"({"id":"e","rev":"2"})")), (ElementRef{"e", 1}));
    EXPECT_EQ(ElementRef::fromJson(Json::parse(R"({"id":"e","rev":-2.5})")), (ElementRef{"e", -2}));
    // An empty id gives no reference at all, and neither does a value that is not an object.
    EXPECT_FALSE(ElementRef::fromJson(Json::parse(R"({"id":""})")));
    EXPECT_FALSE(ElementRef::fromJson(Json(5)));
    EXPECT_EQ((ElementRef{"e", 4}).toString(), "ElementRef(e, rev 4)");
    EXPECT_EQ((ElementRef{"e", 4}).toJson().dump(), R"({"id":"e","rev":4})");
}

}  // namespace
}  // namespace vd
