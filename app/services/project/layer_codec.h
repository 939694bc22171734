// The layer JSON codec: a layer of any kind to its JSON map plus the binary entries it needs
// in the project archive, and back. Free functions without state apart from the one-shot
// report of a malformed transform.
//
// Failures: LayerUnsupportedError for a kind this reader does not know (the loader skips the
// layer), LayerTypeError / LayerIndexError / LayerStateError and the registries'
// std::invalid_argument for everything else (the loader fails).
#pragma once

#include "framework/values/json.h"
#include "layers/base/editor_layer.h"
#include "core/fill/fill_style.h"
#include "layers/mask/mask_codec.h"
#include "layers/perspective_warp/perspective_warp_spec.h"
#include "layers/shape/corner_style.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vd {

// Archive entry name to bytes.
using LayerAssets = std::map<std::string, QByteArray>;
// The bytes of an archive entry, or none when the archive has no such entry.
using AssetLoader = std::function<std::optional<QByteArray>(const std::string& reference)>;

// A layer's map and the entries of every layer it holds, nested ones included: one walk writes both.
struct LayerJson {
    Json json;
    LayerAssets assets;
};

// What one read of a layer tree carries down into nested layers.
struct LayerReadContext {
    // Deeper trees are refused: every level costs stack, and no editor builds them.
    static constexpr int kMaxDepth = 64;
    // More layers are refused before they are built: each costs kilobytes and a share of every
    // paint, and designs hold hundreds.
    static constexpr int kMaxLayers = 20000;
    int depth = 0;
    // Layers read so far, nested ones included.
    int layers = 0;
    // Nested layers of an unknown kind left out so far (logged each).
    int skippedLayers = 0;
    // Mask entries read so far, each with the size its header states: every layer naming one
    // entry shares its bytes, which are decoded only where the mask is drawn.
    std::map<std::string, std::pair<QSize, QByteArray>> maskEntries;
    // What the pictures of image layers decode to (at the size they are drawn, when that is
    // smaller), each entry counted once at the largest any of its layers needs (equal entries
    // share one picture): past this the project is refused before any is decoded, as each picture
    // stays decoded while the project is open, four bytes a pixel (1 GiB here).
    static constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 28;
    std::int64_t picturePixels = 0;
    std::map<std::string, std::int64_t> countedPictures;
};

// Throws LayerUnsupportedError "Unknown layer type: <kind>" for a kind without a codec.
LayerJson layerToJson(const EditorLayer& layer);
// `json` must be a map. Throws LayerStateError when nested deeper than kMaxDepth or past kMaxLayers.
LayerPtr layerFromJson(const Json& json, const AssetLoader& loadAsset);
LayerPtr layerFromJson(const Json& json, const AssetLoader& loadAsset, LayerReadContext& context);

// Reads a list of sibling layers (a page's top-level layers or a group's children): a layer of
// an unknown kind is skipped with "Skipping unknown layer on load: <error>" and counted in
// `context`, so one unknown child never takes its parent with it. Other failures propagate.
std::vector<LayerPtr> readLayerList(const Json& list, const AssetLoader& loadAsset, LayerReadContext& context);

// The pieces every kind's codec shares.
namespace layer_codec {

// The index of the canvas blend mode table (0 "clear" .. 28 "luminosity").
int blendModeIndex(BlendMode mode);
// Throws LayerIndexError outside 0..28; the default srcOver when absent.
BlendMode readBlendMode(const Json& map, std::string_view key);

Json rectToList(const QRectF& rect);
// [left, top, width, height]; a non-number entry is a LayerTypeError, a shorter list a LayerIndexError.
QRectF rectFromList(const Json& list);

// The shared fields as read; `type` and the kind's own keys are left to the kind.
LayerCommon readCommon(const Json& json);
// The common keys in their fixed order, asking the layer's getters for its deformations.
Json writeCommon(const EditorLayer& layer);

std::optional<WarpSpec> readWarp(const Json& json);
std::optional<PuppetSpec> readPuppet(const Json& json);
std::optional<DistortQuad> readDistortQuad(const Json& json);
std::optional<PerspectiveWarpSpec> readPerspectiveWarp(const Json& json);

std::optional<FillStyle> readOptionalFill(const Json& json, std::string_view key);

// A corner's style under key: round when absent or not one of the names.
CornerStyle readCornerStyle(const Json& json, std::string_view key);
// The four corner style keys, each only when its style is not round.
void writeCornerStyles(Json& json, CornerStyle topLeft, CornerStyle topRight, CornerStyle bottomLeft,
                       CornerStyle bottomRight);

// An archive entry name made of a prefix, the layer id and a name taken from the file: the
// name must be a plain entry name (no "..", no leading '/' or '\\', no drive, no NUL, no
// backslash). Throws LayerStateError otherwise.
std::string assetReference(std::string_view prefix, std::string_view id, std::string_view fileName);
bool isPlainEntryName(std::string_view name);

}  // namespace layer_codec
}  // namespace vd
