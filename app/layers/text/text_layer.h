// A layer of text set in a box or along a path, with a base style and style runs over UTF-16
// ranges of the content. Layout and painting are added by the text subsystem's work; this is
// the value.
#pragma once

#include "core/geometry/vector_path.h"
#include "layers/base/editor_layer.h"
#include "layers/base/layer_deformations.h"
#include "layers/fill/fill_style.h"
#include "layers/text_runs/text_runs.h"

#include <QFont>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace vd {

// Stored by index in this order.
enum class TextAlign : uint8_t { left, right, center, justify, start, end };
enum class PathBaseline : uint8_t { on, above, below };

struct TextLayerFields {
    QString content{};
    double fontSize = 16;
    QFont::Weight fontWeight = QFont::Normal;
    FillStyle fillStyle{SolidFill{0xFF000000u}};
    std::string fontFamily{};
    QFont::Style fontStyle = QFont::StyleNormal;  // normal or italic
    TextAlign textAlign = TextAlign::left;
    bool hasFixedWidth = false;
    bool hasFixedHeight = false;
    std::optional<double> strokeWidth{};
    std::optional<FillStyle> strokeStyle{};
    QPointF shadowOffset{};
    double shadowBlurRadius = 0;
    uint32_t shadowColor = 0x80000000u;
    double letterSpacing = 0;
    std::optional<double> lineHeight{};  // a multiple of the font size
    std::optional<VectorPath> textPath{};
    PathBaseline pathBaseline = PathBaseline::on;
    double pathStartOffset = 0;
    bool flipPath = false;
    bool underline = false;
    bool lineThrough = false;
    TextStyleRuns runs{};
    double slantDeg = 0;  // -30..30
    bool ignoreWrap = false;
    bool fitLinesToWidth = false;

    // The slant clamped, the runs normalised against the content; throws std::invalid_argument
    // for a non-finite number.
    TextLayerFields checked() const;
    bool operator==(const TextLayerFields& other) const;
    size_t hash() const;
};

class TextLayer : public EditorLayerKind<TextLayer> {
  public:
    static constexpr std::string_view kind = "text";

    TextLayer(LayerCommon common, TextLayerFields fields, LayerDeformations deformations = {});

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;

    const TextLayerFields& fields() const { return _fields; }
    const WarpSpec* warp() const override { return _deformations.warp ? &*_deformations.warp : nullptr; }
    const PuppetSpec* puppet() const override { return _deformations.puppet ? &*_deformations.puppet : nullptr; }
    const DistortQuad* distortQuad() const override {
        return _deformations.distortQuad ? &*_deformations.distortQuad : nullptr;
    }

    // Every own field settable (checked again); the puppet is carried over; a clear flag wins.
    std::shared_ptr<const TextLayer> copyWith(std::optional<TextLayerFields> fields = std::nullopt,
                                              std::optional<WarpSpec> warp = std::nullopt,
                                              std::optional<DistortQuad> distortQuad = std::nullopt,
                                              bool clearWarp = false, bool clearDistortQuad = false) const;

  private:
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    TextLayerFields _fields;
    LayerDeformations _deformations;
};

}  // namespace vd
