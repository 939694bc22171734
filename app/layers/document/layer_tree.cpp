/*
 * Searches, flattens and rebuilds trees of immutable layers by recursion over groups. Nothing is
 * changed in place: a rebuild copies the lists and groups on the way to the change and shares the
 * remaining layers by pointer. That sharing lets callers detect an unchanged subtree by comparing
 * pointers. The lists must not hold null entries, as each visited layer is dereferenced.
 */
#include "layers/document/layer_tree.h"

#include "layers/document/document_seams.h"
#include "layers/migration/legacy_text_box.h"

#include <stdexcept>

namespace vd {

namespace {

// Null for a layer that is not a group. The pointer is borrowed from the layer, so it must not
// outlive it.
const LayerContainer* containerOf(const LayerPtr& layer) {
    return dynamic_cast<const LayerContainer*>(layer.get());
}

bool findPath(const std::vector<LayerPtr>& layers, const std::string& id, std::vector<int>& path) {
    for (size_t i = 0; i < layers.size(); ++i) {
        // The index is pushed before the test and popped only on a miss, so on success `path`
        // holds the whole route, and on failure it is back to what the caller passed.
        path.push_back(static_cast<int>(i));
        if (layers[i]->id() == id) return true;
        if (const auto* group = containerOf(layers[i]))
            if (findPath(group->children(), id, path)) return true;
        path.pop_back();
    }
    return false;
}

void walk(const std::vector<LayerPtr>& layers, std::vector<LayerPtr>& ancestors, bool deep,
          std::vector<LayerWalkRecord>& out) {
    for (const auto& layer : layers) {
        // Copies the current ancestor stack into the record, so the later pushes and pops don't
        // affect it.
        out.push_back({ancestors, layer});
        if (const auto* group = containerOf(layer)) {
            ancestors.push_back(layer);
            walk(group->children(), ancestors, deep, out);
            ancestors.pop_back();
        } else if (deep) {
            // The smart object is not pushed as an ancestor, so its content gets the same
            // ancestors as the smart object itself. A group never reaches this branch.
            if (const auto* smart = dynamic_cast<const SmartObjectContent*>(layer.get()))
                walk(smart->contentLayers(), ancestors, deep, out);
        }
    }
}

}  // namespace

LayerPtr findLayer(const std::vector<LayerPtr>& layers, const std::string& id) {
    for (const auto& layer : layers) {
        if (layer->id() == id) return layer;
        if (const auto* group = containerOf(layer))
            if (auto found = findLayer(group->children(), id)) return found;
    }
    return nullptr;
}

std::optional<std::vector<int>> findLayerPath(const std::vector<LayerPtr>& layers, const std::string& id) {
    std::vector<int> path;
    if (findPath(layers, id, path)) return path;
    return std::nullopt;
}

std::vector<LayerPtr> replaceAtPath(const std::vector<LayerPtr>& layers, const std::vector<int>& path, LayerPtr layer) {
    if (path.empty()) throw std::out_of_range("replaceAtPath: empty path");
    const int index = path.front();
    // Checked at each level, before the group test, because the recursion passes on the remaining
    // indices unverified.
    if (index < 0 || static_cast<size_t>(index) >= layers.size())
        throw std::out_of_range("replaceAtPath: index " + std::to_string(index) + " outside the list");
    std::vector<LayerPtr> copy = layers;
    if (path.size() == 1) {
        copy[static_cast<size_t>(index)] = std::move(layer);
        return copy;
    }
    const auto* group = containerOf(layers[static_cast<size_t>(index)]);
    if (!group) throw std::logic_error("replaceAtPath: non-group at index " + std::to_string(index));
    const std::vector<int> rest(path.begin() + 1, path.end());
    // Path {2, 0} copies the top list, then rebuilds the group at index 2 with its child 0
    // replaced; the siblings stay the same objects.
    copy[static_cast<size_t>(index)] = group->withChildren(replaceAtPath(group->children(), rest, std::move(layer)));
    return copy;
}

std::vector<LayerWalkRecord> walkLayers(const std::vector<LayerPtr>& layers, const std::vector<LayerPtr>& ancestors) {
    std::vector<LayerWalkRecord> out;
    std::vector<LayerPtr> stack = ancestors;
    walk(layers, stack, false, out);
    return out;
}

std::vector<LayerWalkRecord> walkLayersDeep(const std::vector<LayerPtr>& layers,
                                            const std::vector<LayerPtr>& ancestors) {
    std::vector<LayerWalkRecord> out;
    std::vector<LayerPtr> stack = ancestors;
    walk(layers, stack, true, out);
    return out;
}

std::vector<LayerPtr> withoutPreviewLayers(const std::vector<LayerPtr>& layers) {
    std::vector<LayerPtr> result;
    result.reserve(layers.size());
    bool changed = false;
    for (const auto& layer : layers) {
        // A preview group goes with everything inside it, since its children are not visited.
        if (layer->common().isPreview) {
            changed = true;
            continue;
        }
        if (const auto* group = containerOf(layer)) {
            auto children = withoutPreviewLayers(group->children());
            // The size test comes first so that std::equal, which takes its length from the first
            // range, compares lists of equal length. Elements compare by pointer, which also
            // notices a nested group that was rebuilt without changing the count here.
            if (children.size() != group->children().size() ||
                !std::equal(children.begin(), children.end(), group->children().begin())) {
                // A group that loses its last child stays in the tree, now empty.
                result.push_back(group->withChildren(std::move(children)));
                changed = true;
                continue;
            }
        }
        result.push_back(layer);
    }
    return changed ? result : layers;
}

}  // namespace vd
