// A layer that holds an ordered list of child layers under one transform, opacity, blend mode,
// set of effects and mask; also a frame, and the carrier of a wreath, a sky replacement, a
// spatial scene or a mockup link. Its bounds come from its children.
#pragma once

#include "framework/values/json.h"
#include "layers/base/editor_layer.h"
#include "layers/base/element_ref.h"
#include "layers/group/group_records.h"
#include "layers/group/spatial_scene.h"
#include "layers/mask/layer_mask.h"
#include "layers/migration/legacy_text_box.h"
#include "layers/text_wrap/text_wrap.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct GroupFields {
    bool isExpanded = true;
    bool isFrame = false;
    FrameFitMode fitMode = FrameFitMode::cover;
    std::optional<FrameBorder> frameBorder{};
    std::optional<LaurelSpec> laurel{};
    std::optional<std::string> workflowId{};
    std::optional<std::map<std::string, double>> workflowParams{};
    std::optional<SkyReplacementSpec> skyReplacement{};
    std::optional<SpatialSceneData> spatialScene{};
    std::optional<LayerMask> mask{};
    // The catalogue element reference in its JSON form; the codec owns its reading.
    std::optional<ElementRef> elementRef{};
    std::optional<MockupInfo> mockup{};
    std::optional<TextWrap> textWrap{};

    bool operator==(const GroupFields& other) const;
    size_t hash() const;
};

class GroupLayer : public EditorLayerKind<GroupLayer>, public LayerContainer {
  public:
    static constexpr std::string_view kind = "group";

    // The stored bounds are always the zero rectangle; `bounds` is computed from the children.
    GroupLayer(LayerCommon common, std::vector<LayerPtr> children, GroupFields fields = {});

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;

    // The layer tree walks and rebuilds groups through these.
    const std::vector<LayerPtr>& children() const override { return _children; }
    LayerPtr withChildren(std::vector<LayerPtr> children) const override { return copyWith(std::move(children)); }
    const GroupFields& fields() const { return _fields; }
    const LayerMask* mask() const override { return _fields.mask ? &*_fields.mask : nullptr; }
    std::optional<QRectF> maskAnchor() const override { return bounds(); }
    const TextWrap* textWrap() const override { return _fields.textWrap ? &*_fields.textWrap : nullptr; }
    // A frame's first child, which gives its outline; none for a frame without children.
    LayerPtr maskLayer() const;

    // The union of the visible children's transformed render bounds; for a frame, the mask
    // child's alone. Computed once per value.
    QRectF bounds() const override;
    // Bounds grown by what children paint beyond their paint bounds, and by a frame's border.
    QRectF rasterBounds() const override;

    // A rectangle mapped through a 4x4 matrix (z = 0, no division by w) to the box of its corners.
    static QRectF transformRect(const glm::dmat4& matrix, const QRectF& rect);

    std::shared_ptr<const GroupLayer> copyWith(std::optional<std::vector<LayerPtr>> children = std::nullopt,
                                               std::optional<GroupFields> fields = std::nullopt) const;

  private:
    struct Memo;

    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;
    QRectF computeBounds() const;
    QRectF computeRasterBounds() const;

    std::vector<LayerPtr> _children;
    GroupFields _fields;
    std::shared_ptr<Memo> _memo;
};

}  // namespace vd
