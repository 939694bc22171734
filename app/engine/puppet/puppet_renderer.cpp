/*
 * Paints a layer body by rasterizing it once and drawing the raster over the deformed mesh. Solved
 * positions say where each vertex goes, texture coordinates from the rest positions say which
 * raster pixel it carries, and both lists run in the mesh's vertex order, so splitting the indices
 * by depth needs no new vertices. The raster, the texture coordinates and the envelope warp must
 * share one source rectangle. Painting, the envelope and the wait for a solve reach the solution
 * cache through one helper, with the same inputs.
 */
#include "engine/puppet/puppet_renderer.h"

#include "engine/deform/textured_mesh_draw.h"
#include "engine/puppet/puppet_mesh_cache.h"
#include "engine/puppet/puppet_solution_cache.h"
#include "layers/base/editor_layer.h"
#include "layers/warp/warp_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace vd {

bool PuppetRenderer::paintBody(Canvas& canvas, const EditorLayer& layer, const BodyPainter& bodyPainter) {
    const PuppetSpec* spec = layer.puppet();
    if (!spec || spec->isIdentity()) return false;
    const PuppetMeshPtr mesh = PuppetMeshCache::instance().meshFor(layer);
    if (!mesh || mesh->isEmpty()) return false;
    const QRectF sourceRect = deformationSourceRect(layer);
    if (sourceRect.isEmpty()) return false;
    const std::optional<QImage> raster = rasterizeDeformationSource(layer, sourceRect, bodyPainter);
    if (!raster) return false;
    const std::vector<float> positions = deformedMeshPositions(layer, *mesh, sourceRect);
    const std::vector<float> texCoords = puppetTexCoords(*mesh, sourceRect, *raster);
    // Runs come lowest level first, so a later draw covers an earlier one where the deformed mesh
    // overlaps itself.
    for (std::vector<std::uint32_t>& run : indexRunsByDepth(*spec, *mesh, layer.bounds()))
        drawTexturedMesh(canvas, *raster, positions, texCoords, std::move(run));
    return true;
}

// Gives each triangle the depth of the pin nearest to its centroid. Both are measured in the rest
// shape, so dragging a pin does not move triangles between levels.
std::vector<std::vector<std::uint32_t>> PuppetRenderer::indexRunsByDepth(const PuppetSpec& spec, const PuppetMesh& mesh,
                                                                         const QRectF& bounds) {
    // The empty check also guards the lookup of the nearest pin below, which needs at least one.
    if (spec.depthLevels().size() <= 1 || spec.pins.empty()) return {mesh.indices};
    std::vector<QPointF> pins;
    // Pin rests are fractions of the bounds: (0.25, 0.5) in a 200 x 100 box at (10, 20) is the
    // point (60, 70).
    for (const PuppetPin& pin : spec.pins)
        pins.emplace_back(bounds.left() + pin.rest.x() * bounds.width(), bounds.top() + pin.rest.y() * bounds.height());
    // The ordered map yields the levels in ascending order, which is the drawing order.
    std::map<int, std::vector<std::uint32_t>> levels;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        QPointF centroid;
        for (std::size_t k = 0; k < 3; ++k)
            centroid += QPointF(mesh.positions[mesh.indices[t + k] * 2], mesh.positions[mesh.indices[t + k] * 2 + 1]);
        centroid /= 3;
        std::size_t nearest = 0;
        double best = std::numeric_limits<double>::infinity();
        for (std::size_t p = 0; p < pins.size(); ++p) {
            const QPointF d = pins[p] - centroid;
            // Strictly less, so of two pins equally near the earlier one in the spec decides the
            // depth.
            if (const double distance = d.x() * d.x() + d.y() * d.y(); distance < best) {
                best = distance;
                nearest = p;
            }
        }
        auto& run = levels[spec.pins[nearest].depth];
        run.insert(run.end(), mesh.indices.begin() + std::ptrdiff_t(t), mesh.indices.begin() + std::ptrdiff_t(t + 3));
    }
    std::vector<std::vector<std::uint32_t>> runs;
    for (auto& [level, run] : levels) runs.push_back(std::move(run));
    return runs;
}

namespace {

// The solution cache's inputs for the layer's body laid over sourceRect.
template <typename Call>
auto withPuppetSolveInputs(const EditorLayer& layer, const PuppetMesh& mesh, const QRectF& sourceRect,
                           const PuppetSpec& spec, const Call& call) {
    const WarpSpec* warp = layer.warp();
    // Holds the layer's warp by pointer, so the function may be called only while the layer lives.
    const PuppetSolutionCache::WarpFunction warpFunction = [warp, sourceRect](const std::vector<float>& positions) {
        return warp ? warpLocal(positions, *warp, sourceRect) : positions;
    };
    // The order must match the parameters of both positionsFor and whenSolvable, to which the
    // callers forward the pack unchanged.
    return call(PuppetSolutionCache::instance(), warpFunction, layer.bounds(), layer.id(), mesh, spec, warp);
}

}  // namespace

std::vector<float> deformedMeshPositions(const EditorLayer& layer, const PuppetMesh& mesh, const QRectF& sourceRect) {
    const PuppetSpec* spec = layer.puppet();
    if (!spec) return mesh.positions;
    return withPuppetSolveInputs(layer, mesh, sourceRect, *spec, [](PuppetSolutionCache& cache, const auto&... in) {
        return cache.positionsFor(in...);
    });
}

// The layer is taken as a shared pointer by value, so it and the spec and warp read from it
// outlive the wait; the local mesh pointer does the same for the mesh.
Task<void> whenPuppetSolvable(std::shared_ptr<const EditorLayer> layer) {
    const PuppetSpec* spec = layer ? layer->puppet() : nullptr;
    if (!spec) co_return;
    const PuppetMeshPtr mesh = PuppetMeshCache::instance().meshFor(*layer);
    if (!mesh || mesh->isEmpty()) co_return;
    Task<void> solvable =
        withPuppetSolveInputs(*layer, *mesh, deformationSourceRect(*layer), *spec,
                              [](PuppetSolutionCache& cache, const auto&... in) { return cache.whenSolvable(in...); });
    co_await solvable;
}

// Maps the source rectangle onto the raster's inner rectangle. With a source 100 wide from x = 10
// and an inner rectangle 200 wide from x = 1, a vertex at x = 60 reads pixel (60 - 10) * 2 + 1 =
// 101.
std::vector<float> puppetTexCoords(const PuppetMesh& mesh, const QRectF& sourceRect, const QImage& raster) {
    const QRectF inner = rasterInnerRect(raster);
    // A source side of zero gives scale 0 instead of a division by zero; the coordinates then fall
    // on the inner rectangle's edge.
    const double sx = sourceRect.width() == 0 ? 0 : inner.width() / sourceRect.width();
    const double sy = sourceRect.height() == 0 ? 0 : inner.height() / sourceRect.height();
    std::vector<float> out(mesh.positions.size());
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        out[i] = float((mesh.positions[i] - sourceRect.left()) * sx + inner.left());
        out[i + 1] = float((mesh.positions[i + 1] - sourceRect.top()) * sy + inner.top());
    }
    return out;
}

std::vector<float> warpLocal(const std::vector<float>& positions, const WarpSpec& warp, const QRectF& sourceRect) {
    // Without an area there are no fractions to compute, so the positions come back unmoved.
    if (!(sourceRect.width() > 0) || !(sourceRect.height() > 0)) return positions;
    std::vector<float> out(positions.size());
    for (std::size_t i = 0; i + 1 < positions.size(); i += 2) {
        const double u = (positions[i] - sourceRect.left()) / sourceRect.width();
        const double v = (positions[i + 1] - sourceRect.top()) / sourceRect.height();
        // The warp is sampled only within 0..1 and the excess is added back afterwards: u = 1.25
        // samples at 1 and then adds 0.25, which is 50 units for a source 200 wide. Vertices past
        // the edge thus follow it instead of piling up on it.
        const double cu = std::clamp(u, 0.0, 1.0), cv = std::clamp(v, 0.0, 1.0);
        const QPointF p = warpPoint(warp, cu, cv);
        out[i] = float((p.x() + u - cu) * sourceRect.width() + sourceRect.left());
        out[i + 1] = float((p.y() + v - cv) * sourceRect.height() + sourceRect.top());
    }
    return out;
}

std::optional<QRectF> puppetDeformedEnvelope(const EditorLayer& layer) {
    const PuppetMeshPtr mesh = PuppetMeshCache::instance().meshFor(layer);
    if (!mesh || mesh->isEmpty()) return std::nullopt;
    const std::vector<float> positions = deformedMeshPositions(layer, *mesh, deformationSourceRect(layer));
    if (positions.size() < 2) return std::nullopt;
    // The box starts inverted and infinite; the finite check below refuses it if no position has
    // narrowed it, and also when an infinite coordinate has reached an edge.
    double left = std::numeric_limits<double>::infinity(), top = left, right = -left, bottom = -left;
    for (std::size_t i = 0; i + 1 < positions.size(); i += 2) {
        left = std::min(left, double(positions[i]));
        right = std::max(right, double(positions[i]));
        top = std::min(top, double(positions[i + 1]));
        bottom = std::max(bottom, double(positions[i + 1]));
    }
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
        return std::nullopt;
    return QRectF(QPointF(left - 1, top - 1), QPointF(right + 1, bottom + 1));
}

}  // namespace vd
