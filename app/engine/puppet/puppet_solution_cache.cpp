#include "engine/puppet/puppet_solution_cache.h"

#include "engine/puppet/puppet_anchors.h"
#include "framework/values/json.h"
#include "layers/base/puppet_spec.h"
#include "layers/warp/warp_spec.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vd {
namespace {

std::string warpDigest(const WarpSpec* warp) {
    if (!warp || warp->isIdentity()) return "-";
    return warp->toList().dump();
}

std::string rounded(double value) { return std::to_string(std::llround(value * 100000)); }

std::string dragKey(const PuppetSpec& spec) {
    std::string key(puppetModeName(spec.mode));
    key += "|";
    for (const PuppetPin& pin : spec.pins)
        key += rounded(pin.position.x()) + "," + rounded(pin.position.y()) + "," +
               (pin.rotation ? rounded(*pin.rotation) : std::string("a")) + ";";
    return key;
}

}  // namespace

PuppetSolutionCache& PuppetSolutionCache::instance() {
    static PuppetSolutionCache cache;
    return cache;
}

PuppetSolutionCache::Entry PuppetSolutionCache::buildEntry(const PuppetMesh& mesh, std::vector<float> base,
                                                           const PuppetSpec& spec, const QRectF& bounds) {
    Entry entry;
    std::vector<int> pinned;
    for (const PuppetPinAnchor& anchor : puppetPinAnchors(spec, bounds)) {
        std::vector<int> group{mesh.nearestVertex(anchor.rest)};
        for (const QPointF& arm : anchor.restArms) group.push_back(mesh.nearestVertex(arm));
        pinned.insert(pinned.end(), group.begin(), group.end());
        entry.groups.push_back(std::move(group));
    }
    entry.system = buildArapSystem(base, mesh.indices, pinned);
    entry.base = std::move(base);
    return entry;
}

std::vector<ArapConstraint> PuppetSolutionCache::constrain(const Entry& entry, const PuppetSpec& spec,
                                                           const QRectF& bounds) {
    const std::vector<PuppetPinAnchor> anchors = puppetPinAnchors(spec, bounds);
    std::vector<ArapConstraint> constraints;
    for (std::size_t i = 0; i < std::min(entry.groups.size(), anchors.size()); ++i) {
        const std::vector<int>& group = entry.groups[i];
        if (group.empty() || group.front() < 0) continue;
        constraints.push_back({group.front(), anchors[i].target.x(), anchors[i].target.y()});
        for (std::size_t j = 0; j < anchors[i].targetArms.size(); ++j) {
            if (j + 1 >= group.size()) break;
            if (group[j + 1] < 0) continue;
            constraints.push_back({group[j + 1], anchors[i].targetArms[j].x(), anchors[i].targetArms[j].y()});
        }
    }
    return constraints;
}

std::vector<float> PuppetSolutionCache::positionsFor(const WarpFunction& warpFunction, const QRectF& bounds,
                                                     const std::string& layerId, const PuppetMesh& mesh,
                                                     const PuppetSpec& spec, const WarpSpec* warp) {
    if (mesh.isEmpty()) return mesh.positions;
    // The mesh's serial, not its address: a freed mesh's address may come back for another.
    const std::string key = layerId + "|" + std::to_string(mesh.vertexCount()) + "x" +
                            std::to_string(mesh.triangleCount()) + "|" + std::to_string(mesh.serial) + "|" +
                            puppetAnchorSignature(spec) + "|" + warpDigest(warp);
    Entry* held = _entries.find(key);
    if (!held) {
        const bool warped = warp && !warp->isIdentity();
        std::vector<float> base = warped ? warpFunction(mesh.positions) : mesh.positions;
        held = &_entries.insert(key, buildEntry(mesh, std::move(base), spec, bounds));
    }
    Entry& entry = *held;
    if (!entry.system || spec.isIdentity()) return entry.base;
    const std::string drag = dragKey(spec);
    if (entry.lastDragKey == drag && entry.warm) return *entry.warm;
    ArapSolution solution =
        solveArap(*entry.system, constrain(entry, spec, bounds), spec.mode, entry.warm ? &*entry.warm : nullptr);
    ++_solves;
    entry.lastDragKey = drag;
    entry.warm = std::move(solution.positions);
    return *entry.warm;
}

void PuppetSolutionCache::invalidateLayer(const std::string& layerId) {
    _entries.eraseKeysStartingWith(layerId + "|");
}

void PuppetSolutionCache::clear() { _entries.clear(); }

}  // namespace vd
