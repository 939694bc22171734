#include "layers/text_wrap/kinds/layer_text_wrap_gate.h"

#include "layers/group/group_layer.h"
#include "layers/image/image_layer.h"
#include "layers/path/path_layer.h"
#include "layers/shape_layer/shape_layer.h"
#include "layers/smart_object/smart_object_layer.h"
#include "layers/vector_icon/vector_icon_layer.h"

namespace vd {

bool takesTextWrap(const EditorLayer& layer) {
    return dynamic_cast<const VectorIconLayer*>(&layer) || dynamic_cast<const SmartObjectLayer*>(&layer) ||
           dynamic_cast<const ShapeLayer*>(&layer) || dynamic_cast<const PathLayer*>(&layer) ||
           dynamic_cast<const ImageLayer*>(&layer) || dynamic_cast<const GroupLayer*>(&layer);
}

LayerPtr withTextWrap(const LayerPtr& layer, const std::optional<TextWrap>& wrap) {
    const bool clear = !wrap;
    if (const auto* icon = dynamic_cast<const VectorIconLayer*>(layer.get()))
        return icon->copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt, false, false, false, false, wrap, clear);
    if (const auto* shape = dynamic_cast<const ShapeLayer*>(layer.get()))
        return shape->copyWith(std::nullopt, std::nullopt, std::nullopt, false, false, wrap, clear);
    if (const auto* path = dynamic_cast<const PathLayer*>(layer.get()))
        return path->copyWith(std::nullopt, std::nullopt, std::nullopt, false, false, wrap, clear);
    if (const auto* image = dynamic_cast<const ImageLayer*>(layer.get()))
        return image->copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, wrap,
                               false, false, false, false, false, false, clear);
    if (const auto* smart = dynamic_cast<const SmartObjectLayer*>(layer.get())) {
        SmartObjectFields fields = smart->fields();
        fields.textWrap = wrap;
        return smart->copyWith(std::move(fields));
    }
    if (const auto* group = dynamic_cast<const GroupLayer*>(layer.get())) {
        GroupFields fields = group->fields();
        fields.textWrap = wrap;
        return group->copyWith(std::nullopt, std::move(fields));
    }
    return layer;
}

}  // namespace vd
