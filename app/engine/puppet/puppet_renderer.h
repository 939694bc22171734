// Draws a layer body through its solved puppet mesh, one draw per pin depth level (higher depths
// on top), and gives the deformed envelope the layer's paint bounds use. UI thread.
#pragma once

#include "engine/deform/body_raster.h"
#include "framework/async/task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vd {

struct PuppetMesh;
struct PuppetSpec;
struct WarpSpec;

class PuppetRenderer {
  public:
    // False, having drawn nothing, when there is no puppet or it is at rest, no mesh, an empty
    // source or no raster: the envelope warp paints instead.
    static bool paintBody(Canvas& canvas, const EditorLayer& layer, const BodyPainter& bodyPainter);
    // Index lists per drawn depth level, lowest first; the whole list with at most one level.
    static std::vector<std::vector<std::uint32_t>> indexRunsByDepth(const PuppetSpec& spec, const PuppetMesh& mesh,
                                                                    const QRectF& bounds);
};

std::vector<float> deformedMeshPositions(const EditorLayer& layer, const PuppetMesh& mesh, const QRectF& sourceRect);
// Completes once the layer's puppet solve has its system, so that a paint after it draws the
// solved mesh; at once without a puppet or a mesh.
Task<void> whenPuppetSolvable(std::shared_ptr<const EditorLayer> layer);
// Each rest vertex in raster pixels.
std::vector<float> puppetTexCoords(const PuppetMesh& mesh, const QRectF& sourceRect, const QImage& raster);
// The positions moved by the envelope warp laid over the source rectangle; outside it, a vertex
// keeps its distance beyond the nearest edge point.
std::vector<float> warpLocal(const std::vector<float>& positions, const WarpSpec& warp, const QRectF& sourceRect);
// The deformed mesh's bounding box grown by 1; none without a mesh or for non-finite positions.
std::optional<QRectF> puppetDeformedEnvelope(const EditorLayer& layer);

}  // namespace vd
