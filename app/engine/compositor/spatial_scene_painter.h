// A group's spatial scene painted at rest: its children re-transformed to their planes, drawn back
// to front, each contact shadow directly beneath its caster.
#pragma once

#include <QSizeF>

#include <optional>
#include <string>

namespace vd {

class Canvas;
class EditorLayer;
class GroupLayer;
struct LayerRenderContext;
struct SpatialShadowPlacement;

void paintSpatialScene(Canvas& canvas, const GroupLayer& group, QSizeF size, const LayerRenderContext& context,
                       const std::optional<std::string>& editingLayerId = std::nullopt);

// The caster (already projected) blackened at the shadow's opacity, blurred and displaced.
void paintContactShadow(Canvas& canvas, QSizeF size, const EditorLayer& caster, const SpatialShadowPlacement& placement,
                        const LayerRenderContext& context);

}  // namespace vd
