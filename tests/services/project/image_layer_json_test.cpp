// The picture kinds: still pictures with their assets, masks and liquify, animations with their
// poster, and the older forms the reader still takes.
#include "services/project/image_layer_json.h"

#include "core/json/layer_read_error.h"
#include "layers/image/animated_image_layer.h"
#include "layers/image/image_layer.h"
#include "layers/mask/layer_mask.h"
#include "layers/mask/mask_codec.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Builds picture layers in memory, writes them to JSON plus a map of asset bytes, and reads them
// back through loaders that look references up in such a map. The helpers supply small encoded
// pictures, a shared JSON frame and matching common fields, so that a test states only what it
// changes. Together the tests separate what fails a read, such as absent picture bytes, from what
// is merely dropped, such as a mask or mesh without its bytes. They also pin when bytes are shared
// instead of copied, and how one read context counts decoded pixels over a whole list.
QByteArray png(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes and must be open before save, or nothing is encoded.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Leaves out "type", so each caller has to supply it along with the keys of its kind. The
// fractional bounds matter where a size is rounded from them.
Json frame(const Json& extra) {
    Json json = Json::parse(R"({"id":"L1","name":"Photo","transform":[1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1],
                                "bounds":[0,0,120.4,80.6]})");
    for (const auto& [key, value] : extra.items()) json[key] = value;
    return json;
}

// Writes the layer and reads it back through the assets it wrote.
struct RoundTrip {
    LayerJson written;
    LayerPtr read;
};
// Any reference the writer did not store answers nullopt, so a JSON reference that disagrees with
// its asset key shows up as a failed read or a lost part.
RoundTrip roundTrip(const EditorLayer& layer) {
    LayerJson written = layerToJson(layer);
    // The loader gets its own copy of the map, which leaves written free to be moved into the
    // result afterwards.
    const LayerAssets assets = written.assets;
    LayerPtr read = layerFromJson(written.json, [assets](const std::string& reference) {
        const auto found = assets.find(reference);
        return found == assets.end() ? std::optional<QByteArray>() : std::optional<QByteArray>(found->second);
    });
    return {std::move(written), std::move(read)};
}

// Leaving an entry out of the map is how the tests stand for an archive without that asset.
LayerPtr readWith(const Json& json, const std::map<std::string, QByteArray>& assets) {
    return layerFromJson(json, [assets](const std::string& reference) {
        const auto found = assets.find(reference);
        return found == assets.end() ? std::optional<QByteArray>() : std::optional<QByteArray>(found->second);
    });
}

// Uses the same id, name and bounds as frame(). The id matters most, since asset references are
// built from it.
LayerCommon common() {
    LayerCommon c;
    c.id = "L1";
    c.name = "Photo";
    c.bounds = QRectF(0, 0, 120.4, 80.6);
    return c;
}

TEST(ImageLayerJson, StillPictureRoundTripsWithItsAssets) {
    ImageLayerFields f;
    f.sourceWidth = 1200;
    f.sourceHeight = 800;
    f.fileName = "beach.png";
    f.cornerTopLeft = 12;
    f.cornerStyleBottomRight = CornerStyle::chamfer;
    f.cropRect = QRectF(10, 20, 300, 200);
    // Face 7 carries one non-neutral slider; a face whose sliders are all zero would not survive
    // the reading.
    f.faceLiquify = ImageLayerFaceLiquify{{{7, FaceSliders().setBy(FaceSliderKey::eyeSize, 0.25)}}, 7};
    f.liquifyMesh = LiquifyMesh::identity(QRectF(0, 0, 1200, 800));
    f.elementRef = ElementRef{"el_9", 3};
    std::vector<float> displaced = f.liquifyMesh->vertexDisplaced();
    // One shifted float makes the mesh differ from the identity, so a mesh whose bytes were lost
    // or reset would no longer compare equal.
    displaced[100] += 4;
    f.liquifyMesh = f.liquifyMesh->copyWith(std::nullopt, std::nullopt, displaced);
    // The plane holds one byte per pixel, so a 4 x 2 mask needs exactly 8 bytes. The anchor
    // rectangle is in source pixels and independent of the plane's size.
    LayerMask mask(QByteArray(4 * 2, char(200)), 4, 2, QRectF(0, 0, 1200, 800));
    const ImageLayer layer(common(), png(6, 4), f, {}, std::nullopt, mask);

    const RoundTrip trip = roundTrip(layer);
    const Json& json = trip.written.json;
    // The reference is the prefix, the layer id, an underscore and the file name.
    EXPECT_EQ(json["assetRef"], "assets/L1_beach.png");
    EXPECT_EQ(json["cornerStyleBottomRight"], "chamfer");
    // Only corner styles that differ from the round default are written.
    EXPECT_FALSE(json.contains("cornerStyleTopLeft"));
    EXPECT_FALSE(json.contains("adjustments")) << "neutral adjustments without a look are left out";
    EXPECT_EQ(json["cropRect"], Json::parse("[10.0,20.0,300.0,200.0]"));
    // This value marks the current sign convention of the sliders. Without the key a reader takes
    // the values as the older convention and negates them, so 0.25 would come back as -0.25.
    EXPECT_EQ(json["faceLiquify"]["signs"], 2);
    EXPECT_EQ(json["mask"]["assetRef"], "masks/L1.png");
    EXPECT_EQ(json["liquifyMesh"]["assetRef"], LiquifyMesh::assetRefForLayer("L1"));
    for (const char* entry : {"assets/L1_beach.png", "masks/L1.png"}) EXPECT_TRUE(trip.written.assets.contains(entry));
    // The mask comes back as its PNG, which holds the plane written.
    const LayerMask* read = trip.read->mask();
    // Stops the test here on a null mask, because the lines below dereference the pointer.
    ASSERT_TRUE(read && read->isEncoded());
    EXPECT_EQ(MaskCodec::decodePng(read->storedPng()).alpha, mask.alpha());
    // The expected layer takes the mask just read, because that one holds a PNG while the mask
    // written was built from a raw plane; their pixels were compared separately above.
    ASSERT_TRUE(trip.read->equals(ImageLayer(common(), png(6, 4), f, {}, std::nullopt, *read)));
    EXPECT_EQ(layerToJson(*trip.read).json, json) << "JSON -> value -> JSON is identical";
}

TEST(ImageLayerJson, LayersNamingOneMaskEntryShareItsBytesAndNothingIsDecoded) {
    // Counts requests for the shared mask only; the picture entry is requested through the same
    // loader but not counted.
    int loads = 0;
    const QByteArray plane = png(4, 4);
    const AssetLoader loader = [&](const std::string& reference) -> std::optional<QByteArray> {
        if (reference == "masks/shared.png") ++loads;
        // Each mask request returns the same QByteArray, whose copies share one buffer. That is
        // what lets the pointer comparisons below prove that nothing was copied.
        return reference.starts_with("masks/") ? plane : png(2, 2);
    };
    Json list = Json::array();
    for (const char* id : {"A", "B", "C"})
        list.push_back(frame(
            {{"id", id},
             {"type", "image"},
             {"assetRef", "assets/L1_a.png"},
             {"sourceWidth", 2},
             {"sourceHeight", 2},
             {"fileName", "a.png"},
             {"mask", {{"assetRef", "masks/shared.png"}, {"width", 4}, {"height", 4}, {"anchorRect", {0, 0, 2, 2}}}}}));
    // One context serves the whole list, and sharing the mask between its layers happens within
    // that one read.
    LayerReadContext context;
    const std::vector<LayerPtr> layers = readLayerList(list, loader, context);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(loads, 1);
    for (const LayerPtr& layer : layers) {
        // Compares addresses, not contents: equal bytes in a second buffer would fail.
        EXPECT_EQ(layer->mask()->storedPng().constData(), plane.constData());
        EXPECT_TRUE(layer->mask()->alpha().isEmpty()) << "decoded only where it is drawn";
    }
    // Saving writes the PNG read back as it is, encoding nothing again.
    EXPECT_EQ(layerToJson(*layers[1]).assets.at("masks/B.png").constData(), plane.constData());
}

TEST(ImageLayerJson, PicturesPastTheReadsDecodeBudgetAtTheirDrawnSizeAreRefusedBeforeAnyIsDecoded) {
    // A PNG stating 12000 x 12000 pixels with almost none of them: the budget is judged from headers.
    const QByteArray header = QByteArray::fromHex(
        "89504e470d0a1a0a0000000d4948445200002ee000002ee00802000000de271ba60000000b49444154789c6360800100000a00017f8074"
        "5e0000000049454e44ae426082");
    // Here side sets only the drawn box. The stated source size stays 12000 x 12000, so the tests
    // can vary the decode size without changing the picture.
    const auto imageNaming = [](const char* id, const std::string& entry, double side) {
        return frame({{"id", id},
                      {"type", "image"},
                      {"assetRef", entry},
                      {"bounds", {0, 0, side, side}},
                      {"sourceWidth", 12000},
                      {"sourceHeight", 12000},
                      {"fileName", "big.png"}});
    };
    const AssetLoader loader = [&](const std::string&) -> std::optional<QByteArray> { return header; };
    // One entry named by many layers decodes once and is counted once, at the largest drawn.
    LayerReadContext shared;
    // The second layer draws the same entry at 100 units, which must neither add to the count nor
    // lower it.
    EXPECT_EQ(readLayerList(
                  Json::array({imageNaming("A", "assets/A_big.png", 12000), imageNaming("B", "assets/A_big.png", 100)}),
                  loader, shared)
                  .size(),
              2u);
    // 144,000,000 pixels, counted once. Counting the entry per layer at full size would give
    // 288,000,000 and refuse the list.
    EXPECT_EQ(shared.picturePixels, std::int64_t{12000} * 12000);
    // Drawn in 1024-unit boxes, four such pictures decode at 4096 x 4096 each: within the budget.
    LayerReadContext drawnSmall;
    Json four = Json::array();
    for (const char* id : {"A", "B", "C", "D"})
        four.push_back(imageNaming(id, std::string("assets/") + id + "_big.png", 1024));
    EXPECT_EQ(readLayerList(four, loader, drawnSmall).size(), 4u);
    // 4 * 16,777,216 is 268,435,456, which is exactly 256 * 1024 * 1024, so a total of that size
    // must still be accepted.
    EXPECT_EQ(drawnSmall.picturePixels, 4 * std::int64_t{4096} * 4096);
    // A fresh context starts the pixel count again, so the totals of the reads above cannot cause
    // the refusal.
    LayerReadContext distinct;
    try {
        // Two different entries at full size add up to 2 * 144,000,000 = 288,000,000 pixels, past
        // the limit, although either one alone would fit.
        readLayerList(
            Json::array({imageNaming("A", "assets/A_big.png", 12000), imageNaming("B", "assets/B_big.png", 12000)}),
            loader, distinct);
        FAIL();
    } catch (const LayerStateError& error) {
        EXPECT_STREQ(error.what(), "The project's pictures decode to more than 256 megapixels");
    }
}

TEST(ImageLayerJson, ReadsTolerantlyAndRefusesWhatIsMissing) {
    const std::map<std::string, QByteArray> assets = {{"assets/L1_a.png", png(2, 2)}};
    const Json base = frame({{"type", "image"},
                             {"assetRef", "assets/L1_a.png"},
                             {"sourceWidth", 2},
                             {"sourceHeight", 2},
                             {"fileName", "a.png"}});
    // Three faults go into one layer, which must still open: an unknown corner style, a mask
    // without its plane and a face list with unusable entries.
    Json odd = base;
    odd["cornerStyleTopLeft"] = "wavy";
    odd["mask"] = Json::parse(R"({"assetRef":"masks/L1.png","width":1,"height":1,"anchorRect":[0,0,1,1]})");
    // Of the three faces only "3" is kept: "x" is not a number, and "4" has nothing but a neutral
    // slider.
    odd["faceLiquify"] = Json::parse(R"({"selectedFaceId":3,"faces":{"3":{"eyeSize":0.5},"x":{"eyeSize":1},
                                          "4":{"eyeSize":0}}})");
    const LayerPtr read = readWith(odd, assets);
    const auto& image = static_cast<const ImageLayer&>(*read);
    EXPECT_EQ(image.fields().cornerStyleTopLeft, CornerStyle::round);
    EXPECT_EQ(image.mask(), nullptr) << "a mask whose plane is not in the archive is no mask";
    // A plane that does not fill the size its mask states is dropped, never read past; the layer opens.
    std::map<std::string, QByteArray> withPlane = assets;
    withPlane["masks/L1.png"] = png(4, 4);
    // The stored PNG is 4 x 4. A mask stating 8 x 8 is dropped, one stating 4 x 4 is kept.
    for (const int side : {8, 4}) {
        Json sized = base;
        sized["mask"] =
            Json{{"assetRef", "masks/L1.png"}, {"width", side}, {"height", side}, {"anchorRect", {0, 0, 2, 2}}};
        const LayerPtr masked = readWith(sized, withPlane);
        EXPECT_EQ(static_cast<const ImageLayer&>(*masked).mask() != nullptr, side == 4) << side;
    }
    ASSERT_TRUE(image.fields().faceLiquify);
    EXPECT_EQ(image.fields().faceLiquify->faces.size(), 1u);
    EXPECT_DOUBLE_EQ(image.fields().faceLiquify->faces.at(3).get(FaceSliderKey::eyeSize), -0.5)
        << "without \"signs\" the older convention is negated";
    // Without a crop the visible part is the whole source, here 2 x 2.
    EXPECT_EQ(image.visibleSrcRect(), QRectF(0, 0, 2, 2));

    // The picture itself is required, so its missing bytes fail the read where a missing mask
    // plane does not.
    EXPECT_THROW(readWith(base, {}), LayerStateError);  // "Missing asset: assets/L1_a.png"
    Json noSize = base;
    noSize.erase("sourceWidth");
    EXPECT_THROW(readWith(noSize, assets), LayerTypeError);
    Json shortMesh = base;
    shortMesh["liquifyMesh"] =
        Json::parse(R"({"assetRef":"liquify/L1.mesh","gridW":2,"gridH":2,"anchorRect":[0,0,2,2],"isEnabled":true})");
    std::map<std::string, QByteArray> withMesh = assets;
    // A 2 x 2 grid takes 2 * 2 * 8 = 32 bytes, two 4-byte floats per vertex. These 28 bytes hold
    // seven floats instead of eight.
    withMesh["liquify/L1.mesh"] = QByteArray(2 * 2 * 8 - 4, 0);
    EXPECT_ANY_THROW(readWith(shortMesh, withMesh)) << "one float short fails the read";
    // The same JSON with no mesh entry at all opens, so only bytes that are present but wrong are
    // fatal.
    const LayerPtr withoutBytes = readWith(shortMesh, assets);
    EXPECT_FALSE(static_cast<const ImageLayer&>(*withoutBytes).fields().liquifyMesh)
        << "a mesh whose bytes are absent is no mesh";
}

TEST(ImageLayerJson, AnimationsRoundTripOrFallBackToTheirPoster) {
    const QByteArray gif("GIF89a-frames");
    // Poster frame 5 and speed 9.0 are both out of range. With two durations the last frame index
    // is 1, and the speed is held to 4.0, so the constructor corrects both before anything is
    // written.
    const AnimatedImageLayer animated(common(), gif, png(30, 20), {40, 67}, 5, 9.0, false);
    EXPECT_EQ(animated.posterFrame(), 1);
    EXPECT_EQ(animated.speed(), 4.0);
    const RoundTrip trip = roundTrip(animated);
    EXPECT_EQ(trip.written.json["animated"], Json::parse(R"({"assetRef":"assets/L1_anim.gif","durationsMs":[40,67],
                                                         "posterFrame":1,"speed":4.0,"playing":false})"));
    // The size is the poster's own 30 x 20, not the layer's bounds of 120.4 x 80.6.
    EXPECT_EQ(trip.written.json["sourceWidth"], 30);
    ASSERT_TRUE(trip.read->equals(animated));

    // These three poster bytes begin a JPEG but state no size, so the writer falls back to the
    // bounds, rounded: 120.4 gives 120 and 80.6 gives 81.
    const AnimatedImageLayer jpegPoster(common(), QByteArray("RIFF"), QByteArray("\xFF\xD8\xFF", 3), {100});
    const Json written = layerToJson(jpegPoster).json;
    EXPECT_EQ(written["sourceWidth"], 120);
    EXPECT_EQ(written["sourceHeight"], 81);
    // The extension follows the leading bytes of the animation: RIFF gives .webp, where the GIF89a
    // bytes above gave .gif.
    EXPECT_EQ(written["animated"]["assetRef"], "assets/L1_anim.webp");

    const std::map<std::string, QByteArray> assets = {{"assets/L1_poster.png", png(3, 3)}, {"assets/L1_anim.gif", gif}};
    Json json = frame({{"type", "image"},
                       {"assetRef", "assets/L1_poster.png"},
                       {"sourceWidth", 3},
                       {"sourceHeight", 3},
                       {"fileName", "poster.png"}});
    json["animated"] = Json::parse(R"({"assetRef":"assets/L1_anim.gif","durationsMs":[40,"x",66.6]})");
    const LayerPtr animatedRead = readWith(json, assets);
    // The text entry is skipped and 66.6 is rounded to 67, so the remaining durations close up and
    // no longer match the positions in the JSON.
    EXPECT_EQ(static_cast<const AnimatedImageLayer&>(*animatedRead).durationsMs(), (std::vector<int>{40, 67}));
    json["animated"]["durationsMs"] = Json::parse(R"(["x"])");
    EXPECT_EQ(readWith(json, assets)->kindName(), "image");
    // An animation also has "type" set to "image" in its JSON, so the class is checked besides the
    // kind name.
    EXPECT_NE(dynamic_cast<const ImageLayer*>(readWith(json, assets).get()), nullptr) << "no duration: a still poster";
}

TEST(ImageLayerValue, CopyAndQueries) {
    ImageLayerFields f;
    f.sourceWidth = 1200;
    f.sourceHeight = 800;
    f.fileName = "a.png";
    f.cornerTopLeft = 5;
    const auto layer = std::make_shared<ImageLayer>(common(), png(2, 2), f);
    // A corner radius alone does not count; only a style other than round does.
    EXPECT_FALSE(layer->hasNonRoundCornerStyle());
    ImageLayerFields cropped = f;
    cropped.cropRect = QRectF(1, 2, 3, 4);
    cropped.fileName = "renamed.png";
    cropped.cornerStyleTopRight = CornerStyle::chamfer;
    // Replaces the fields as a whole, with the file name as the exception: "renamed.png" is
    // ignored and the old name stays.
    const auto copy = layer->copyWith(std::nullopt, cropped);
    EXPECT_EQ(copy->visibleSrcRect(), QRectF(1, 2, 3, 4));
    EXPECT_EQ(copy->fields().fileName, "a.png") << "the file name is carried over";
    EXPECT_TRUE(copy->hasNonRoundCornerStyle());
    EXPECT_EQ(copy->sourceBytes().constData(), layer->sourceBytes().constData()) << "bytes shared, not copied";
    // The final true clears the crop and wins over the crop rectangle in the fields passed with
    // it.
    EXPECT_FALSE(
        layer->copyWith(std::nullopt, cropped, std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}, true)
            ->fields()
            .cropRect);
    ImageLayerFields meshed = f;
    meshed.liquifyMesh = LiquifyMesh::identity(QRectF(0, 0, 10, 10));
    EXPECT_FALSE(layer->copyWith(std::nullopt, meshed)->needsLiquifyMeshPath()) << "a zero mesh takes no path";
}

}  // namespace
}  // namespace vd
