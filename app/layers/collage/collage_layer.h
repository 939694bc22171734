// A layer that lays several photos out inside its bounds. Drawing comes with the collage
// renderer and its picture cache; this is the value and its layout.
#pragma once

#include "layers/base/editor_layer.h"
#include "layers/collage/collage_layout.h"
#include "core/fill/fill_style.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct CollageSlot {
    std::shared_ptr<const QByteArray> bytes{};  // the encoded picture; none or empty: an empty slot
    int64_t w = 1;
    int64_t h = 1;
    std::string fileName = "photo.png";
    double cropX = 0;     // -1..1 when used
    double cropY = 0;     // -1..1 when used
    double cropZoom = 1;  // 1..8 when used
    std::optional<std::string> caption{};

    // Pictures compare by content (identity first).
    bool operator==(const CollageSlot& other) const;
    size_t hash() const;
};

struct CollageFields {
    CollageLayout layout = CollageLayout::grid;
    // The photos in drawing order ("slots" is taken by Qt).
    std::vector<CollageSlot> collageSlots{};
    double spacing = 12;
    double outerMargin = 0;
    int64_t columns = 2;
    FillStyle background = FillStyle(SolidFill{0xFFFFFFFFu});
    bool backgroundTransparent = false;
    double cornerRadius = 0;
    double borderWidth = 0;
    FillStyle borderFill = FillStyle(SolidFill{0xFFFFFFFFu});
    double polaroidSeed = 0;

    // Throws std::invalid_argument for a non-finite number.
    CollageFields checked() const;
    bool operator==(const CollageFields& other) const = default;
    size_t hash() const;
};

class CollageLayer : public EditorLayerKind<CollageLayer> {
  public:
    static constexpr std::string_view kind = "collage";

    CollageLayer(LayerCommon common, CollageFields fields);

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;

    const CollageFields& fields() const { return _fields; }
    // w / h per slot, 1 for a slot whose h is below 1.
    std::vector<double> slotAspects() const;
    std::vector<CollageCell> computeLayout() const;

    std::shared_ptr<const CollageLayer> copyWith(std::optional<CollageFields> fields = std::nullopt) const;

  private:
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    CollageFields _fields;
};

}  // namespace vd
