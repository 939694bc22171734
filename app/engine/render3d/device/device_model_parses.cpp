/*
 * Turns model bytes into a scene or a refusal message, keyed by digest so that equal bytes in
 * separate buffers meet. parse looks in both maps under the lock, loads without holding it, then
 * locks again to record the outcome.
 */
#include "engine/render3d/device/device_model_parses.h"

#include "engine/render3d/glb_loader.h"

namespace vd {
namespace {

constexpr std::size_t kRememberedRefusals = 64;

}  // namespace

Device3DParse Device3DModelParses::parse(const SharedBytes& bytes) {
    const std::string digest = modelDigest(bytes);
    {
        const MutexLock lock(_mutex);
        // The map holds weak references, so an expired scene falls through to a new parse.
        if (const auto it = _scenes.find(digest); it != _scenes.end())
            if (ScenePtr scene = it->second.lock()) return {std::move(scene), {}, false};
        if (const auto it = _refusals.find(digest); it != _refusals.end()) return {nullptr, it->second, false};
    }
    Device3DParse parsed{nullptr, {}, true};
    try {
        parsed.scene = loadGlbScene(*bytes);
    } catch (const std::exception& failure) {
        parsed.error = failure.what();
    }
    const MutexLock lock(_mutex);
    std::erase_if(_scenes, [](const auto& held) { return held.second.expired(); });
    if (parsed.scene) {
        _scenes[digest] = parsed.scene;
        return parsed;
    }
    // A digest joins the queue only when newly inserted, which keeps queue and map in step: the
    // 65th refusal evicts the first.
    if (_refusals.emplace(digest, parsed.error).second) _refusalOrder.push_back(digest);
    if (_refusalOrder.size() > kRememberedRefusals) {
        _refusals.erase(_refusalOrder.front());
        _refusalOrder.pop_front();
    }
    return parsed;
}

void Device3DModelParses::clear() {
    const MutexLock lock(_mutex);
    _scenes.clear();
    _refusals.clear();
    _refusalOrder.clear();
}

}  // namespace vd
