#include "layers/text_wrap/pass/text_wrap_pass.h"

#include "layers/text_wrap/pass/remembered_layers.h"

#include "layers/group/group_layer.h"
#include "layers/text/text_block.h"
#include "layers/text/text_layer.h"

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <deque>
#include <set>
#include <string>

namespace vd {
namespace {

using Ancestors = std::set<std::string>;

QPointF mappedPoint(const glm::dmat4& matrix, const QPointF& point) {
    const glm::dvec4 out = matrix * glm::dvec4(point.x(), point.y(), 0.0, 1.0);
    if (out.w == 0.0 || !std::isfinite(out.w)) return {out.x, out.y};
    return {out.x / out.w, out.y / out.w};
}

bool anyWrapped(const std::vector<LayerPtr>& layers) {
    for (const LayerPtr& layer : layers) {
        if (const auto* text = dynamic_cast<const TextLayer*>(layer.get()); text && !text->fields().wrapObstacles.empty())
            return true;
        if (const auto* group = dynamic_cast<const GroupLayer*>(layer.get()); group && anyWrapped(group->children()))
            return true;
    }
    return false;
}

std::vector<WrapObstacle> localObstacles(const TextLayer& text, const glm::dmat4& world,
                                         const std::vector<PageWrapObstacle>& obstacles, const Ancestors& ancestors) {
    const double determinant = glm::determinant(world);
    if (determinant == 0.0 || !std::isfinite(determinant)) return {};
    const QRectF box = text.bounds();
    const glm::dmat4 local = glm::translate(glm::dmat4(1.0), glm::dvec3(-box.left(), -box.top(), 0.0)) * glm::inverse(world);
    std::vector<WrapObstacle> reaching;
    for (const PageWrapObstacle& placed : obstacles) {
        if (ancestors.contains(placed.layerId)) continue;
        WrapObstacle obstacle = placed.obstacle;
        for (QPolygonF& polygon : obstacle.polygons)
            for (QPointF& point : polygon) point = mappedPoint(local, point);
        obstacle.bounds = polygonsBounds(obstacle.polygons);
        const std::array<double, 4> edges = obstacle.wrap.resolvedOffsets();  // top, left, bottom, right
        const QRectF& b = obstacle.bounds;
        if (b.right() + edges[3] > 0 && b.left() - edges[1] < box.width() && b.bottom() + edges[2] > 0)
            reaching.push_back(std::move(obstacle));
    }
    return reaching;
}

std::shared_ptr<const TextLayer> withObstacles(const TextLayer& text, std::vector<WrapObstacle> obstacles) {
    TextLayerFields fields = text.fields();
    fields.wrapObstacles = std::move(obstacles);
    return text.copyWith(std::move(fields));
}

double heightWith(const TextLayer& text, std::vector<WrapObstacle> obstacles) {
    if (text.fields().wrapObstacles == obstacles) return text.layoutBlock()->height();
    return withObstacles(text, std::move(obstacles))->layoutBlock()->height();
}

std::vector<WrapObstacle> above(const std::vector<WrapObstacle>& candidates, double height) {
    std::vector<WrapObstacle> kept;
    for (const WrapObstacle& candidate : candidates)
        if (candidate.bounds.top() - candidate.wrap.resolvedOffsets()[0] < height) kept.push_back(candidate);
    return kept;
}

// The obstacles above the text's bottom; an auto-height text grows as obstacles push it down
// and may reach further ones, so its height is found again until the set stops growing. Each
// round keeps at least one more candidate, so candidates + 1 rounds always suffice.
std::vector<WrapObstacle> reached(const TextLayer& text, const std::vector<WrapObstacle>& candidates) {
    if (candidates.empty()) return {};
    if (text.fields().hasFixedHeight) return above(candidates, text.bounds().height());
    double height = heightWith(text, {});
    std::vector<WrapObstacle> kept;
    for (size_t round = 0; round <= candidates.size(); ++round) {
        std::vector<WrapObstacle> next = above(candidates, height);
        if (next.size() == kept.size()) return kept;
        kept = std::move(next);
        height = heightWith(text, kept);
    }
    return kept;
}

LayerPtr wrapText(const std::shared_ptr<const TextLayer>& text, const glm::dmat4& world,
                  const std::vector<PageWrapObstacle>& obstacles, const Ancestors& ancestors) {
    const TextLayerFields& fields = text->fields();
    const bool wraps = fields.hasFixedWidth && !fields.ignoreWrap && !fields.textPath && text->bounds().width() > 0;
    const std::vector<WrapObstacle> now = reached(*text, wraps ? localObstacles(*text, world, obstacles, ancestors)
                                                               : std::vector<WrapObstacle>{});
    const bool hadObstacles = !fields.wrapObstacles.empty();
    std::shared_ptr<const TextLayer> result = text;
    if (now != fields.wrapObstacles) result = withObstacles(*text, now);
    if (fields.hasFixedHeight) return result;
    if (!result->takesWrapPath() && !(hadObstacles && now.empty())) return result;
    const double height = result->layoutBlock()->height();
    const QRectF box = result->bounds();
    if (std::abs(height - box.height()) <= 0.5) return result;
    const QRectF grown(box.left(), box.top(), box.width(), height);
    return result->copyWithCommon(result->common().copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                            std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                            std::nullopt, grown));
}

std::optional<std::vector<LayerPtr>> walk(const std::vector<LayerPtr>& layers, const glm::dmat4& parent,
                                          const std::vector<PageWrapObstacle>& obstacles, const Ancestors& ancestors) {
    std::optional<std::vector<LayerPtr>> copy;
    for (size_t i = 0; i < layers.size(); ++i) {
        const LayerPtr& layer = layers[i];
        const glm::dmat4 world = parent * layer->common().transform;
        LayerPtr changed;
        if (auto text = std::dynamic_pointer_cast<const TextLayer>(layer)) {
            LayerPtr wrapped = wrapText(text, world, obstacles, ancestors);
            if (wrapped != layer) changed = std::move(wrapped);
        } else if (const auto* group = dynamic_cast<const GroupLayer*>(layer.get())) {
            Ancestors inner = ancestors;
            inner.insert(layer->common().id);
            if (std::optional<std::vector<LayerPtr>> children = walk(group->children(), world, obstacles, inner))
                changed = group->copyWith(std::move(*children));
        }
        if (!changed) continue;
        if (!copy) copy = layers;
        (*copy)[i] = std::move(changed);
    }
    return copy;
}

// Pages the pass left as they were: the same page under the same generation is settled without a
// walk (the document holder passes every state).
struct SettledPage {
    RememberedLayers layers;
    uint64_t generation = 0;
};

std::deque<SettledPage>& settledPages() {
    static std::deque<SettledPage> pages;
    return pages;
}

constexpr size_t kSettledPages = 4;

}  // namespace

std::optional<std::vector<LayerPtr>> applyTextWrap(const std::vector<LayerPtr>& layers, uint64_t generation,
                                                   const WrapPolygonsFor& polygonsFor) {
    std::deque<SettledPage>& settled = settledPages();
    for (const SettledPage& page : settled)
        if (page.generation == generation && page.layers.matches(layers)) return std::nullopt;
    const std::vector<PageWrapObstacle> obstacles = resolveWrapObstacles(layers, generation, polygonsFor);
    if (obstacles.empty() && !anyWrapped(layers)) return std::nullopt;
    std::optional<std::vector<LayerPtr>> wrapped = walk(layers, glm::dmat4(1.0), obstacles, {});
    if (!wrapped) {
        settled.push_front({RememberedLayers(layers), generation});
        if (settled.size() > kSettledPages) settled.pop_back();
    }
    return wrapped;
}

}  // namespace vd
