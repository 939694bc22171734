// An app-icon look turned into the document's named groups: the ground ("Background"), an
// optional finish tile ("Tile"), the glyph ("Foreground") and an optional ring ("Border").
#pragma once

#include "layers/base/editor_layer.h"
#include "layers/materials/glass_material.h"
#include "services/templates/appicon_candidate.h"

#include <QRectF>

#include <glm/mat4x4.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd {

inline constexpr double kAppIconCanvasSide = 1024.0;

// The centred square inset by 7/36 of the side: where starter glyphs are laid out.
QRectF appIconSafeZoneRect();

// Bottom first: Background, [Tile], Foreground, [Border].
std::vector<LayerPtr> appIconCandidateLayers(const IconCandidate& candidate, const std::vector<LayerPtr>& glyphLayers);
std::pair<LayerPtr, LayerPtr> appIconCandidateGroups(const IconCandidate& candidate,
                                                     const std::vector<LayerPtr>& glyphLayers);
// None when the finish is none / the ring is off.
LayerPtr buildTileFillGroup(const AppIconBorder& border, std::optional<std::string> id = std::nullopt);
LayerPtr buildBorderRingGroup(const AppIconBorder& border, std::optional<std::string> id = std::nullopt);
std::optional<GlassMaterial> appIconTileMaterial(AppIconTileFinish finish, double size);
// Scales x and y about the canvas centre.
glm::dmat4 appIconForegroundScaleMatrix(double scale);
// A vector icon layer recoloured by the treatment; other layers unchanged.
LayerPtr applyGlyphTreatment(const LayerPtr& layer, AppIconGlyphTreatment treatment, uint32_t ink);
uint32_t lightenGlyphAccent(uint32_t color);

}  // namespace vd
