// A layer that shows a nested design as one picture placed in its bounds by a fit mode, run
// through its smart filters and optionally deformed. Baking and drawing come with the smart
// object caches; this is the value and the placement.
#pragma once

#include "layers/base/editor_layer.h"
#include "layers/document/document_seams.h"
#include "layers/mask/layer_mask.h"
#include "layers/smart_object/displacement_spec.h"
#include "layers/smart_object/smart_filter_entry.h"
#include "layers/smart_object/surface_mesh_grid.h"
#include "layers/text_wrap/text_wrap.h"

#include <QSizeF>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

enum class SmartObjectFit : uint8_t { cover, contain, stretch };

std::string_view smartObjectFitName(SmartObjectFit fit);
std::optional<SmartObjectFit> smartObjectFitFromName(std::string_view name);

struct SmartObjectSource {
    QSizeF size;
    std::vector<LayerPtr> content{};  // bottom first
    int64_t contentVersion = 0;
    std::optional<std::string> originFileName{};
    std::optional<std::string> placedId{};

    bool isEmpty() const { return content.empty(); }
    // Content layers compare by identity first, then by value.
    bool operator==(const SmartObjectSource& other) const;
    size_t hash() const;
};

// Rectangles as (left, top, width, height).
struct SmartObjectPlacement {
    QRectF src;
    QRectF dst;
};

// Content of `contentSize` placed in `dst`: cropped and centred (cover), letter-boxed (contain)
// or stretched; an empty src when either size has no area.
SmartObjectPlacement smartObjectPlacement(const QRectF& dst, SmartObjectFit fit, const QSizeF& contentSize);

struct SmartObjectFields {
    SmartObjectSource source;
    std::string sourceId;
    SmartObjectFit fit = SmartObjectFit::cover;
    std::optional<std::string> linkedPageId{};
    std::optional<LayerMask> mask{};
    std::optional<DistortQuad> distortQuad{};
    std::optional<PerspectiveWarpSpec> perspectiveWarp{};
    std::optional<WarpSpec> warp{};
    std::optional<PuppetSpec> puppet{};
    std::optional<DisplacementSpec> displacement{};
    std::shared_ptr<const SurfaceMeshGrid> surfaceMesh{};
    std::vector<SmartFilterEntry> smartFilters{};
    std::optional<TextWrap> textWrap{};

    bool operator==(const SmartObjectFields& other) const;
    size_t hash() const;
};

class SmartObjectLayer;

// Where the layer's filtered content may paint beyond its placed content, in the layer's
// coordinates; none when its filters reach no further. The owner of the filters installs it.
using SmartObjectFilterReach = std::optional<QRectF> (*)(const SmartObjectLayer& layer);
// Installs the reach for the whole process; null: filters add nothing to the paint bounds.
void setSmartObjectFilterReach(SmartObjectFilterReach reach);

class SmartObjectLayer : public EditorLayerKind<SmartObjectLayer>, public SmartObjectContent {
  public:
    static constexpr std::string_view kind = "smartObject";

    SmartObjectLayer(LayerCommon common, SmartObjectFields fields);

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;
    // The deformed bounds grown to include where the filters paint beyond the content.
    QRectF paintBounds() const override;

    const SmartObjectFields& fields() const { return _fields; }
    // Deep walks of a layer tree go on into these.
    const std::vector<LayerPtr>& contentLayers() const override { return _fields.source.content; }
    const LayerMask* mask() const override { return _fields.mask ? &*_fields.mask : nullptr; }
    const WarpSpec* warp() const override { return _fields.warp ? &*_fields.warp : nullptr; }
    const PuppetSpec* puppet() const override { return _fields.puppet ? &*_fields.puppet : nullptr; }
    const DistortQuad* distortQuad() const override { return _fields.distortQuad ? &*_fields.distortQuad : nullptr; }
    const PerspectiveWarpSpec* perspectiveWarp() const override {
        return _fields.perspectiveWarp ? &*_fields.perspectiveWarp : nullptr;
    }
    const SurfaceMesh* surfaceMesh() const override { return _fields.surfaceMesh.get(); }
    const TextWrap* textWrap() const override { return _fields.textWrap ? &*_fields.textWrap : nullptr; }
    const DisplacementSpec* displacement() const { return _fields.displacement ? &*_fields.displacement : nullptr; }

    // The own fields replaced (sourceId, fit and puppet are kept; the linked page can be set
    // but not emptied), the mesh and displacement following a change of `bounds`.
    std::shared_ptr<const SmartObjectLayer> copyWith(std::optional<SmartObjectFields> fields) const;

  private:
    // A copy with new base fields; when the bounds change, the surface mesh and the displacement
    // are carried onto the new bounds.
    LayerPtr withCommon(LayerCommon common) const override;
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    SmartObjectFields _fields;
};

}  // namespace vd
