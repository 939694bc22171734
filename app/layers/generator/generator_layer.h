// A layer that shows generated art from a recipe inside its bounds, clipped to rounded corners.
// It paints the raster the generator raster cache holds for it, which bakes in the background.
#pragma once

#include "layers/base/deformable_layer_kind.h"
#include "layers/base/layer_deformations.h"
#include "layers/generator/generator_raster_size.h"
#include "layers/generator/generator_recipe.h"
#include "layers/mask/layer_mask.h"

#include <optional>

namespace vd {

struct RRect;

struct GeneratorCorners {
    double topLeft = 0;
    double topRight = 0;
    double bottomLeft = 0;
    double bottomRight = 0;
    bool isLinked = true;

    bool operator==(const GeneratorCorners& other) const = default;
    size_t hash() const;
};

class GeneratorLayer : public DeformableLayerKind<GeneratorLayer> {
  public:
    static constexpr std::string_view kind = "generator";

    // Throws std::invalid_argument for a non-finite corner radius; radii are clamped where drawn.
    GeneratorLayer(LayerCommon common, GeneratorRecipe recipe, GeneratorCorners corners = {},
                   std::optional<LayerMask> mask = std::nullopt, LayerDeformations deformations = {});

    std::string_view kindName() const override { return kind; }
    void render(Canvas& canvas, const LayerRenderContext& context) const override;

    const GeneratorRecipe& recipe() const { return _recipe; }
    const GeneratorCorners& corners() const { return _corners; }
    const LayerMask* mask() const override { return _mask ? &*_mask : nullptr; }

    // Charts bake at up to twice their size; code symbols by their module count once the symbol
    // encoder is installed (until then as any other recipe).
    RasterSize rasterSize(bool draft = false) const;
    // The bounds with each corner's radius clamped to 0..half the shorter side.
    RRect roundedBounds() const;

    std::shared_ptr<const GeneratorLayer> copyWith(std::optional<GeneratorRecipe> recipe = std::nullopt,
                                                   std::optional<GeneratorCorners> corners = std::nullopt,
                                                   std::optional<LayerMask> mask = std::nullopt,
                                                   std::optional<WarpSpec> warp = std::nullopt,
                                                   std::optional<DistortQuad> distortQuad = std::nullopt,
                                                   bool clearMask = false, bool clearWarp = false,
                                                   bool clearDistortQuad = false) const;

  private:
    bool equalsOwn(const EditorLayer& other) const override;
    size_t hashOwn() const override;

    GeneratorRecipe _recipe;
    GeneratorCorners _corners;
    std::optional<LayerMask> _mask;
};

}  // namespace vd
