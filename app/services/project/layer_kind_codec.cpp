#include "services/project/layer_kind_codec.h"

#include "services/project/adjustment_layer_json.h"
#include "services/project/collage_layer_json.h"
#include "services/project/content_along_path_layer_json.h"
#include "services/project/device_layer_json.h"
#include "services/project/drawing_layer_json.h"
#include "services/project/generator_layer_json.h"
#include "services/project/gradient_fill_layer_json.h"
#include "services/project/group_layer_json.h"
#include "services/project/image_layer_json.h"
#include "services/project/line_layer_json.h"
#include "services/project/overlay_layer_json.h"
#include "services/project/path_layer_json.h"
#include "services/project/shape_layer_json.h"
#include "services/project/smart_object_layer_json.h"
#include "services/project/text_layer_json.h"
#include "services/project/vector_icon_layer_json.h"

#include <array>

namespace vd {

std::span<const LayerKindCodec> layerKindCodecs() {
    // Kinds join here in the order of the stored type table: image, text, shape, drawing,
    // group, device3d, collage, line, path, contentAlongPath, gradientFill, spotlight,
    // adjustment, magnifier, generator, vector_icon, smartObject.
    static constexpr std::array kCodecs{
        LayerKindCodec{"image", "", imageLayerFromJson, imageLayerToJson},
        LayerKindCodec{"text", "", textLayerFromJson, textLayerToJson},
        LayerKindCodec{"shape", "", shapeLayerFromJson, shapeLayerToJson},
        LayerKindCodec{"drawing", "", drawingLayerFromJson, drawingLayerToJson},
        LayerKindCodec{"line", "", lineLayerFromJson, lineLayerToJson},
        LayerKindCodec{"path", "", pathLayerFromJson, pathLayerToJson},
        LayerKindCodec{"vector_icon", "", vectorIconLayerFromJson, vectorIconLayerToJson},
        // Container, device, generator and overlay kinds.
        LayerKindCodec{"group", "", groupLayerFromJson, groupLayerToJson},
        LayerKindCodec{"device3d", "device", device3dLayerFromJson, device3dLayerToJson},
        LayerKindCodec{"collage", "", collageLayerFromJson, collageLayerToJson},
        LayerKindCodec{"contentAlongPath", "", contentAlongPathLayerFromJson, contentAlongPathLayerToJson},
        LayerKindCodec{"gradientFill", "", gradientFillLayerFromJson, gradientFillLayerToJson},
        LayerKindCodec{"spotlight", "", spotlightLayerFromJson, spotlightLayerToJson},
        LayerKindCodec{"adjustment", "", adjustmentLayerFromJson, adjustmentLayerToJson},
        LayerKindCodec{"magnifier", "", magnifierLayerFromJson, magnifierLayerToJson},
        LayerKindCodec{"generator", "", generatorLayerFromJson, generatorLayerToJson},
        LayerKindCodec{"smartObject", "", smartObjectLayerFromJson, smartObjectLayerToJson},
    };
    return kCodecs;
}

}  // namespace vd
