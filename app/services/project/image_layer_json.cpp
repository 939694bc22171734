/*
 * Reads and writes image layers, both still and animated, which share the type "image" and differ
 * by an "animated" map. The reader loads the picture first, tries the animated form if that map is
 * present, and otherwise, or if the animation is unusable, builds a still layer from the same
 * picture. Older liquify fields and older face sliders are converted on the way in, and the writer
 * puts down only the newer forms. The pictures read are counted against a budget in the shared
 * read context, which stops a project that would decode to too many pixels.
 */
#include "services/project/image_layer_json.h"

#include "framework/values/json_number.h"
#include "layers/image/animated_image_layer.h"
#include "layers/image/image_layer.h"
#include "core/json/layer_json_fields.h"
#include "core/json/layer_read_error.h"
#include "layers/shape/corner_style.h"
#include "engine/image/decode/picture_decode_scale.h"
#include "engine/image/decode/srgb_decode.h"
#include "engine/liquify/liquify_field_to_mesh.h"
#include "services/project/layer_mask_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace vd {
namespace {

using namespace layer_json;

// The position of a name is its FaceSliderKey value: reading casts the index to the key, and
// writing uses the same index into the stored values. The order must therefore match the enum, or
// sliders would trade places. The names are also the keys in saved files, so a renamed one would
// no longer be found there.
constexpr std::array<std::string_view, kFaceSliderCount> kSliderNames = {
    "jawWidth",   "eyeSize",   "eyeDistance", "noseWidth", "noseHeight", "forehead", "mouthWidth", "mouthCurl",
    "chinHeight", "faceWidth", "upperLip",    "lowerLip",  "eyeHeight",  "eyeWidth", "eyeTilt",    "mouthHeight"};

// Used for the main picture, whose absence fails the read; animations and liquify meshes are
// loaded directly, because a layer can open without them.
QByteArray requiredAsset(const AssetLoader& loadAsset, const std::string& reference) {
    std::optional<QByteArray> bytes = loadAsset(reference);
    if (!bytes) throw LayerStateError("Missing asset: " + reference);
    return std::move(*bytes);
}

// Holds at the limits instead of wrapping: with a 32-bit int, 3000000000 becomes 2147483647.
int toInt(int64_t value) {
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A number written as 100.0 is refused, since the JSON library keeps it as a floating-point value.
int requiredInt(const Json& json, std::string_view key) {
    const Json* value = member(json, key);
    if (value == nullptr || !value->is_number_integer()) typeError("image", key, "an integer");
    return toInt(value->get<int64_t>());
}

// One face's sixteen sliders; an older file stored them with the opposite sign.
FaceSliders readSliders(const Json& map, bool negate) {
    FaceSliders sliders;
    for (size_t i = 0; i < kSliderNames.size(); ++i) {
        // A slider that is missing or not a finite number keeps its default, so a partial map is
        // accepted.
        const Json* value = member(map, kSliderNames[i]);
        const std::optional<double> number = value != nullptr ? finiteNumber(*value) : std::nullopt;
        if (number) sliders = sliders.setBy(static_cast<FaceSliderKey>(i), negate ? -*number : *number);
    }
    return sliders;
}

// Reads two layouts: a "faces" map from face id to sliders, or a lone "sliders" map for one face.
// The second is looked at only when "faces" is not a map.
std::optional<ImageLayerFaceLiquify> faceLiquifyFromJson(const Json* map) {
    if (map == nullptr || !map->is_object()) return std::nullopt;
    // Only the presence of "signs" matters, not its value: without it a stored 0.3 is read as
    // -0.3. The writer puts the key in so that saved values are not negated on the next read.
    const bool negate = member(*map, "signs") == nullptr;
    ImageLayerFaceLiquify result;
    // The id is clamped before the cast because converting a double outside the range of int64_t
    // is undefined; 9.0e18 lies just inside it.
    const Json* selected = member(*map, "selectedFaceId");
    if (const std::optional<double> id = selected != nullptr ? finiteNumber(*selected) : std::nullopt)
        result.selectedFaceId = static_cast<int64_t>(std::clamp(*id, -9.0e18, 9.0e18));
    if (const Json* faces = member(*map, "faces"); faces != nullptr && faces->is_object()) {
        for (auto face = faces->begin(); face != faces->end(); ++face) {
            int64_t id = 0;
            size_t used = 0;
            // A key that is no number, or one too large, makes stoll throw and loses just that
            // face. Trailing text does not throw, so the length is compared afterwards: "12abc"
            // parses as 12 with 2 characters used out of 5, and is skipped.
            try {
                id = std::stoll(face.key(), &used, 10);
            } catch (const std::exception&) {
                continue;
            }
            if (used != face.key().size() || !face.value().is_object()) continue;
            FaceSliders sliders = readSliders(face.value(), negate);
            // Faces whose sliders are all zero are not kept, so they do not come back in a later
            // save.
            if (!sliders.isZero()) result.faces[id] = sliders;
        }
    } else if (const Json* sliders = member(*map, "sliders"); sliders != nullptr && sliders->is_object()) {
        // This layout names no face, so its sliders go to the selected one, which is why that id
        // is read first.
        FaceSliders single = readSliders(*sliders, negate);
        if (!single.isZero()) result.faces[result.selectedFaceId] = single;
    }
    // With no faces left and id 0 selected there is nothing to remember; a nonzero selection alone
    // is still kept.
    if (result.faces.empty() && result.selectedFaceId == 0) return std::nullopt;
    return result;
}

Json faceLiquifyToJson(const ImageLayerFaceLiquify& face) {
    Json faces = Json::object();
    for (const auto& [id, sliders] : face.faces) {
        Json map = Json::object();
        for (size_t i = 0; i < kSliderNames.size(); ++i)
            map[std::string(kSliderNames[i])] = jsonDouble(sliders.values[i]);
        faces[std::to_string(id)] = std::move(map);
    }
    return Json{{"signs", 2}, {"selectedFaceId", face.selectedFaceId}, {"faces", std::move(faces)}};
}

// The converter's failure again, of the same sort, naming the layer the open stopped at.
template <typename Error>
[[noreturn]] void failForLayer(const LayerCommon& common, const Error& error) {
    throw Error("layer \"" + common.name + "\" (" + common.id + "): " + error.what());
}

// The older form: a displacement field over a grid of cells, converted to today's mesh, which a
// save then writes.
std::optional<LiquifyMesh> convertLiquifyField(const Json& map, const AssetLoader& loadAsset) {
    const std::optional<std::string> reference = readOptionalString(map, "assetRef");
    if (!reference) typeError("liquify", "assetRef", "a string");
    const std::optional<QByteArray> field = loadAsset(*reference);
    // A missing entry means the layer opens without its liquify, whereas a missing reference to it
    // is an error.
    if (!field) return std::nullopt;
    std::optional<QByteArray> faceField;
    if (const std::optional<std::string> face = readOptionalString(map, "faceAssetRef")) faceField = loadAsset(*face);
    LiquifyMesh mesh = LiquifyFieldToMesh::fromFieldJson(map, faceField, *field);
    // A field that moves nothing draws like none, and a save would drop it.
    if (mesh.isZero()) return std::nullopt;
    return mesh;
}

// Three error types are thrown again with the layer's name and id added. Exceptions of other types
// pass through unchanged.
std::optional<LiquifyMesh> readLiquifyField(const Json& map, const AssetLoader& loadAsset, const LayerCommon& common) {
    try {
        return convertLiquifyField(map, loadAsset);
    } catch (const LayerTypeError& error) {
        failForLayer(common, error);
    } catch (const LayerIndexError& error) {
        failForLayer(common, error);
    } catch (const LayerArgumentError& error) {
        failForLayer(common, error);
    }
}

// The newer "liquifyMesh" wins: the older "liquify" is consulted only when the newer key is
// absent. A "liquifyMesh" that is not a map gives no mesh and does not fall back to the older one.
std::optional<LiquifyMesh> readLiquifyMesh(const Json& json, const AssetLoader& loadAsset, const LayerCommon& common) {
    const Json* map = member(json, "liquifyMesh");
    if (map == nullptr) {
        const Json* older = member(json, "liquify");
        if (older == nullptr || !older->is_object()) return std::nullopt;
        return readLiquifyField(*older, loadAsset, common);
    }
    if (!map->is_object()) return std::nullopt;
    const std::optional<std::string> reference = readOptionalString(*map, "assetRef");
    if (!reference) typeError("liquifyMesh", "assetRef", "a string");
    const std::optional<QByteArray> bytes = loadAsset(*reference);
    if (!bytes) return std::nullopt;
    std::optional<QByteArray> faceBytes;
    if (const std::optional<std::string> face = readOptionalString(*map, "faceAssetRef")) faceBytes = loadAsset(*face);
    return LiquifyMesh::fromJson(*map, *bytes, faceBytes);
}

// Gives null when the animation's bytes are missing or no duration is usable, which tells the
// caller to read the layer as a still.
LayerPtr readAnimated(const Json& animated, LayerCommon common, const QByteArray& poster, const AssetLoader& loadAsset,
                      const Json& json) {
    std::optional<QByteArray> bytes;
    if (const std::optional<std::string> reference = readOptionalString(animated, "assetRef"))
        bytes = loadAsset(*reference);
    // Entries that are not finite numbers are left out, and the rest are clamped and rounded: -5
    // becomes 0 and 41.7 becomes 42. Clamping comes first so that the rounded value fits its
    // integer type.
    std::vector<int> durations;
    if (const Json* list = member(animated, "durationsMs"); list != nullptr && list->is_array())
        for (const Json& item : *list)
            if (const std::optional<double> ms = finiteNumber(item))
                durations.push_back(toInt(std::llround(std::clamp(*ms, 0.0, 9.0e18))));
    if (!bytes || durations.empty()) return nullptr;
    const Json* posterFrame = member(animated, "posterFrame");
    const std::optional<double> frameNumber = posterFrame != nullptr ? finiteNumber(*posterFrame) : std::nullopt;
    // The fraction is cut off, so 2.9 means frame 2; a missing or unusable value means frame 0.
    const int frame = frameNumber ? toInt(static_cast<int64_t>(std::clamp(*frameNumber, -9.0e18, 9.0e18))) : 0;
    std::optional<ElementRef> elementRef;
    if (const Json* ref = member(json, "elementRef")) elementRef = ElementRef::fromJson(*ref);
    return std::make_shared<AnimatedImageLayer>(std::move(common), std::move(*bytes), poster, std::move(durations),
                                                frame, readDouble(animated, "speed", 1),
                                                readBool(animated, "playing", true), std::move(elementRef));
}

void writeAnimated(const AnimatedImageLayer& layer, Json& json, LayerAssets& assets) {
    const std::string posterRef = "assets/" + layer.id() + "_poster.png";
    const std::string animationRef =
        "assets/" + layer.id() + "_anim." + std::string(animatedFileExtension(layer.animatedBytes()));
    // The main reference names the poster, so the layer can still open as a picture when its
    // animation cannot be read.
    json["type"] = "image";
    json["assetRef"] = posterRef;
    // The still read insists on a width, a height and a file name, so they are written although
    // readAnimated uses none of them. The size comes from the poster's header, or from the rounded
    // layer bounds if the poster is not a PNG.
    const auto size = pngPixelSize(layer.posterBytes());
    json["sourceWidth"] = size ? int64_t(size->first) : std::llround(layer.bounds().width());
    json["sourceHeight"] = size ? int64_t(size->second) : std::llround(layer.bounds().height());
    json["fileName"] = "poster.png";
    Json animated = Json::object();
    animated["assetRef"] = animationRef;
    animated["durationsMs"] = layer.durationsMs();
    if (layer.posterFrame() != 0) animated["posterFrame"] = layer.posterFrame();
    if (layer.speed() != 1) animated["speed"] = jsonDouble(layer.speed());
    if (!layer.playing()) animated["playing"] = false;
    json["animated"] = std::move(animated);
    if (layer.elementRef()) json["elementRef"] = layer.elementRef()->toJson();
    assets[posterRef] = layer.posterBytes();
    assets[animationRef] = layer.animatedBytes();
}

}  // namespace

// Gets the size of a PNG from its header, without decoding it. The signature takes 8 bytes and the
// first chunk's length and type another 8, so the width starts at byte 16 and the height at byte
// 20. Reading both takes 24 bytes, and anything shorter gives none.
std::optional<std::pair<uint32_t, uint32_t>> pngPixelSize(const QByteArray& bytes) {
    static constexpr unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (bytes.size() < 24 || std::memcmp(bytes.constData(), kSignature, 8) != 0) return std::nullopt;
    const auto at = [&](int offset) {
        uint32_t value = 0;
        // PNG numbers have their highest byte first: 0, 0, 2, 128 gives 2 * 256 + 128 = 640. The
        // cast matters where char is signed, as 128 would otherwise turn negative and set all the
        // higher bits.
        for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
        return value;
    };
    return std::pair{at(16), at(20)};
}

// Adds what the entry's picture decodes to, drawn at drawnScale, to the read's decode budget, by
// its header: once, at the largest any layer naming it asks.
void countPicture(const std::string& reference, const QByteArray& bytes, double drawnScale, LayerReadContext& context) {
    const QSize size = pictureDecodeSize(storedPictureSize(bytes), drawnScale);
    if (!size.isValid()) return;
    std::int64_t& counted = context.countedPictures[reference];
    // One side is widened before multiplying, so the product of two large sides does not overflow
    // an int.
    const std::int64_t pixels = std::int64_t(size.width()) * size.height();
    if (pixels <= counted) return;
    // Only the growth is added: an entry counted at 1000000 pixels and now asked for at 4000000
    // adds 3000000, and a smaller request has already returned.
    context.picturePixels += pixels - counted;
    counted = pixels;
    if (context.picturePixels > LayerReadContext::kMaxPicturePixels)
        throw LayerStateError("The project's pictures decode to more than " +
                              std::to_string(LayerReadContext::kMaxPicturePixels >> 20) + " megapixels");
}

// Whatever does not begin with "GIF" is named webp, empty bytes included.
std::string_view animatedFileExtension(const QByteArray& bytes) {
    return bytes.size() > 2 && bytes.startsWith("GIF") ? "gif" : "webp";
}

LayerPtr imageLayerFromJson(const Json& json, LayerCommon common, const AssetLoader& loadAsset,
                            LayerReadContext& context) {
    const std::optional<std::string> reference = readOptionalString(json, "assetRef");
    if (!reference) typeError("image", "assetRef", "a string");
    QByteArray source = requiredAsset(loadAsset, *reference);
    if (const Json* animated = member(json, "animated"); animated != nullptr && animated->is_object()) {
        // If the layer turns out to be a still after all, the later count under the same reference
        // adds only what exceeds this one.
        countPicture(*reference, source, 1, context);
        // common and source are passed without being moved, because a null result continues into
        // the still read below, which needs both.
        if (LayerPtr layer = readAnimated(*animated, common, source, loadAsset, json)) return layer;
    }

    std::optional<LayerMask> mask = layer_codec::readMask(json, loadAsset, context);
    ImageLayerFields f;
    f.liquifyMesh = readLiquifyMesh(json, loadAsset, common);
    f.sourceWidth = requiredInt(json, "sourceWidth");
    f.sourceHeight = requiredInt(json, "sourceHeight");
    const std::optional<std::string> fileName = readOptionalString(json, "fileName");
    if (!fileName) typeError("image", "fileName", "a string");
    f.fileName = *fileName;
    f.cornerTopLeft = readDouble(json, "cornerTopLeft", 0);
    f.cornerTopRight = readDouble(json, "cornerTopRight", 0);
    f.cornerBottomLeft = readDouble(json, "cornerBottomLeft", 0);
    f.cornerBottomRight = readDouble(json, "cornerBottomRight", 0);
    f.isCornerRadiusLinked = readBool(json, "isCornerRadiusLinked", true);
    f.cornerStyleTopLeft = layer_codec::readCornerStyle(json, "cornerStyleTopLeft");
    f.cornerStyleTopRight = layer_codec::readCornerStyle(json, "cornerStyleTopRight");
    f.cornerStyleBottomLeft = layer_codec::readCornerStyle(json, "cornerStyleBottomLeft");
    f.cornerStyleBottomRight = layer_codec::readCornerStyle(json, "cornerStyleBottomRight");
    // Missing adjustments are parsed from an empty map, and a value of another type fails the
    // layer. The crop below is more lenient: one that is not a list is ignored.
    const Json* adjustments = member(json, "adjustments");
    if (adjustments != nullptr && !adjustments->is_object()) typeError("image", "adjustments", "a map");
    f.adjustments = ImageAdjustments::fromJson(adjustments != nullptr ? *adjustments : Json::object());
    if (const Json* crop = member(json, "cropRect"); crop != nullptr && crop->is_array())
        f.cropRect = layer_codec::rectFromList(*crop);
    f.faceLiquify = faceLiquifyFromJson(member(json, "faceLiquify"));
    if (const Json* ref = member(json, "elementRef")) f.elementRef = ElementRef::fromJson(*ref);
    LayerDeformations deformations{layer_codec::readWarp(json), layer_codec::readPuppet(json),
                                   layer_codec::readDistortQuad(json)};
    // source is copied here, not moved, because the count that follows still reads its header.
    // common is given up, so the liquify read, which names the layer in its errors, has to come
    // before.
    auto layer = std::make_shared<ImageLayer>(std::move(common), source, std::move(f), std::move(deformations),
                                              layer_codec::readPerspectiveWarp(json), std::move(mask));
    // The scale depends on the finished layer, so the picture can be counted only after the layer
    // is built.
    countPicture(*reference, source, layer->drawnScale(kMaxPictureRasterScale * layer->ownStretch()), context);
    return layer;
}

void imageLayerToJson(const EditorLayer& layer, Json& json, LayerAssets& assets) {
    // The animated kind must be ruled out first, as the unchecked cast below holds only for an
    // ImageLayer.
    if (const auto* animated = dynamic_cast<const AnimatedImageLayer*>(&layer)) {
        writeAnimated(*animated, json, assets);
        return;
    }
    const auto& image = static_cast<const ImageLayer&>(layer);
    const ImageLayerFields& f = image.fields();
    const std::string reference = layer_codec::assetReference("assets/", layer.id(), f.fileName);
    json["type"] = "image";
    json["assetRef"] = reference;
    assets[reference] = image.sourceBytes();
    json["sourceWidth"] = f.sourceWidth;
    json["sourceHeight"] = f.sourceHeight;
    json["fileName"] = f.fileName;
    json["cornerTopLeft"] = jsonDouble(f.cornerTopLeft);
    json["cornerTopRight"] = jsonDouble(f.cornerTopRight);
    json["cornerBottomLeft"] = jsonDouble(f.cornerBottomLeft);
    json["cornerBottomRight"] = jsonDouble(f.cornerBottomRight);
    json["isCornerRadiusLinked"] = f.isCornerRadiusLinked;
    layer_codec::writeCornerStyles(json, f.cornerStyleTopLeft, f.cornerStyleTopRight, f.cornerStyleBottomLeft,
                                   f.cornerStyleBottomRight);
    // Adjustments that change nothing are normally left out, but a look record keeps them in the
    // file even then.
    if (!f.adjustments.isIdentity() || f.adjustments.hasLookRecord()) json["adjustments"] = f.adjustments.toJson();
    if (f.cropRect) json["cropRect"] = layer_codec::rectToList(*f.cropRect);
    if (f.elementRef) json["elementRef"] = f.elementRef->toJson();
    layer_codec::writeMask(image.mask(), layer.id(), json, assets);
    // A mesh that moves nothing is not saved. The face reference is set exactly when there are
    // face bytes, so the JSON does not name an entry that was never stored.
    if (f.liquifyMesh && !f.liquifyMesh->isZero()) {
        const LiquifyMesh& mesh = *f.liquifyMesh;
        const std::string meshRef = LiquifyMesh::assetRefForLayer(layer.id());
        const std::optional<QByteArray> faceBytes = mesh.toFaceBytes();
        std::optional<std::string> faceRef;
        if (faceBytes) faceRef = LiquifyMesh::faceAssetRefForLayer(layer.id());
        json["liquifyMesh"] = mesh.toJson(meshRef, faceRef);
        assets[meshRef] = mesh.toBytes();
        if (faceBytes) assets[*faceRef] = *faceBytes;
    }
    if (f.faceLiquify && !f.faceLiquify->isEmpty()) json["faceLiquify"] = faceLiquifyToJson(*f.faceLiquify);
}

}  // namespace vd
