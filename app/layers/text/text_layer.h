// A layer of text set in a box or along a path, with a base style and style runs over UTF-16
// ranges of the content. Its layout (one paragraph, lines wrapped around obstacles or fitted to
// the width) is made on first use and kept with the value for the font generation it was made
// under; painting and bounds reach the ink above and beside the box.
#pragma once

#include "core/geometry/vector_path.h"
#include "layers/base/deformable_layer_kind.h"
#include "layers/base/layer_deformations.h"
#include "core/fill/fill_style.h"
#include "layers/migration/legacy_text_box.h"
#include "layers/text/wrap_obstacle.h"
#include "layers/text_runs/text_runs.h"

#include <QFont>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // Shapes of other layers the lines flow around, in box space; computed, never saved.
    std::vector<WrapObstacle> wrapObstacles{};

    // The slant clamped, the runs normalised against the content; throws std::invalid_argument
    // for a non-finite number.
    TextLayerFields checked() const;
    bool operator==(const TextLayerFields& other) const;
    size_t hash() const;
};

class TextBlock;
struct FitLines;
struct TextStyle;
struct TextSpan;
struct TextLayoutMemo;

class TextLayer : public DeformableLayerKind<TextLayer>, public LegacyTextBox {
  public:
    static constexpr std::string_view kind = "text";

    TextLayer(LayerCommon common, TextLayerFields fields, LayerDeformations deformations = {});
    // A copy lays itself out afresh: its bounds or fields may differ.
    TextLayer(const TextLayer& other);
    TextLayer& operator=(const TextLayer&) = delete;
    ~TextLayer() override;

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;
    QRectF paintBounds() const override;
    QRectF rasterBounds() const override;
    // The box with its top moved up by the ink headroom.
    QRectF deformationBounds() const override;

    // Layout, made on first use for the current font generation.
    bool takesWrapPath() const;
    bool fitsLines() const;
    bool usesFragmentLayout() const { return takesWrapPath() || fit() != nullptr; }
    std::shared_ptr<const FitLines> fit() const;
    // The runs layout and paint use: the fitted lines' when lines are fitted, else the runs.
    TextStyleRuns layoutRuns() const;
    std::shared_ptr<const TextBlock> layoutBlock() const;
    // The block of one paint pass over the layout: fitted lines, wrapped lines or one paragraph.
    std::shared_ptr<const TextBlock> createBlock(const std::function<TextSpan(qsizetype, qsizetype)>& spans) const;
    TextStyle baseTextStyle() const;

    // Bounds and ink reach, in the layer's space.
    bool hasShadow() const;
    bool slantSupported() const;
    double slantShear() const;
    double slantOverhang() const;
    double inkHeadroom() const;
    double inkSideReach() const;
    // The size the text needs, at (0, 0).
    QRectF measuredBounds() const;

    bool hasExplicitLineHeight() const override { return _fields.lineHeight.has_value(); }
    bool isOnPath() const override { return _fields.textPath.has_value(); }
    bool hasEmptyContent() const override { return _fields.content.isEmpty(); }

    const TextLayerFields& fields() const { return _fields; }

    // Every own field settable (checked again); the puppet is carried over; a clear flag wins.
    std::shared_ptr<const TextLayer> copyWith(std::optional<TextLayerFields> fields = std::nullopt,
                                              std::optional<WarpSpec> warp = std::nullopt,
                                              std::optional<DistortQuad> distortQuad = std::nullopt,
                                              bool clearWarp = false, bool clearDistortQuad = false) const;

  private:
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    TextLayoutMemo& memo() const;
    double largestLayoutSize() const;

    TextLayerFields _fields;
    std::shared_ptr<TextLayoutMemo> _memo;
};

}  // namespace vd
