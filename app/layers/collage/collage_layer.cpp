#include "layers/collage/collage_layer.h"

#include "framework/values/hash_combine.h"
#include "layers/base/layer_render_context.h"

#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

double finite(double value, const char* what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string("CollageLayer: ") + what + " must be finite");
    return value == 0.0 ? 0.0 : value;
}

}  // namespace

bool CollageSlot::operator==(const CollageSlot& o) const {
    const bool samePicture = bytes == o.bytes || (bytes && o.bytes && *bytes == *o.bytes) ||
                             (!bytes && o.bytes && o.bytes->isEmpty()) || (bytes && !o.bytes && bytes->isEmpty());
    return samePicture && w == o.w && h == o.h && fileName == o.fileName && cropX == o.cropX && cropY == o.cropY &&
           cropZoom == o.cropZoom && caption == o.caption;
}

size_t CollageSlot::hash() const {
    size_t h0 = bytes ? static_cast<size_t>(bytes->size()) : 0;
    h0 = hashCombine(h0, std::hash<int64_t>{}(w * 31 + h));
    h0 = hashCombine(h0, std::hash<std::string>{}(fileName));
    for (double v : {cropX, cropY, cropZoom}) h0 = hashCombine(h0, hashDouble(v));
    return hashCombine(h0, caption ? std::hash<std::string>{}(*caption) : 3);
}

CollageFields CollageFields::checked() const {
    CollageFields c = *this;
    c.spacing = finite(spacing, "spacing");
    c.outerMargin = finite(outerMargin, "outerMargin");
    c.cornerRadius = finite(cornerRadius, "cornerRadius");
    c.borderWidth = finite(borderWidth, "borderWidth");
    c.polaroidSeed = finite(polaroidSeed, "polaroidSeed");
    for (CollageSlot& slot : c.collageSlots) {
        slot.cropX = finite(slot.cropX, "cropX");
        slot.cropY = finite(slot.cropY, "cropY");
        slot.cropZoom = finite(slot.cropZoom, "cropZoom");
    }
    return c;
}

size_t CollageFields::hash() const {
    size_t h = hashCombine(static_cast<size_t>(layout), std::hash<int64_t>{}(columns));
    for (const CollageSlot& slot : collageSlots) h = hashCombine(h, slot.hash());
    for (double v : {spacing, outerMargin, cornerRadius, borderWidth, polaroidSeed}) h = hashCombine(h, hashDouble(v));
    h = hashCombine(h, background.hash());
    h = hashCombine(h, borderFill.hash());
    return hashCombine(h, backgroundTransparent ? 1 : 0);
}

CollageLayer::CollageLayer(LayerCommon common, CollageFields fields)
    : EditorLayerKind(std::move(common)), _fields(fields.checked()) {}

void CollageLayer::render(Canvas& canvas, const LayerRenderContext& context) const {
    // The cells' pictures live in the image cache, whose owner installs the painter.
    paintLayerBody(*this, canvas, context);
}

std::vector<double> CollageLayer::slotAspects() const {
    std::vector<double> aspects;
    aspects.reserve(_fields.collageSlots.size());
    for (const CollageSlot& slot : _fields.collageSlots)
        aspects.push_back(slot.h < 1 ? 1.0 : static_cast<double>(slot.w) / static_cast<double>(slot.h));
    return aspects;
}

std::vector<CollageCell> CollageLayer::computeLayout() const {
    return computeCells(bounds(), _fields.columns, _fields.layout, slotAspects(),
                        static_cast<int64_t>(_fields.collageSlots.size()), _fields.outerMargin, _fields.polaroidSeed,
                        _fields.spacing);
}

std::shared_ptr<const CollageLayer> CollageLayer::copyWith(std::optional<CollageFields> fields) const {
    auto copy = std::make_shared<CollageLayer>(*this);
    if (fields) copy->_fields = fields->checked();
    return copy;
}

bool CollageLayer::equalsOwn(const EditorLayer& other) const {
    return _fields == static_cast<const CollageLayer&>(other)._fields;
}

size_t CollageLayer::hashOwn() const {
    return _fields.hash();
}

}  // namespace vd
