/*
 * Keeps a prepared deformation system and the last solved positions for each layer, mesh, anchor
 * layout and warp. A request finds or makes its entry under the mutex and, once a pin has moved,
 * starts the system's build on an executor; until that lands, painting gets substitute positions.
 * Landing stores the system, releases the waiters and tells the listeners. Solving happens outside
 * the mutex, so an entry must be looked up again afterwards. Keys run from layer to mesh to
 * layout, and the prefix searches depend on that order.
 */
#include "engine/puppet/puppet_solution_cache.h"

#include "engine/puppet/puppet_anchors.h"
#include "framework/async/one_shot_gate.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"
#include "framework/values/json.h"
#include "layers/base/puppet_spec.h"
#include "layers/warp/warp_spec.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <exception>

namespace vd {
namespace {

std::string warpDigest(const WarpSpec* warp) {
    // No warp and an identity warp share one digest, so switching between them keeps the system.
    if (!warp || warp->isIdentity()) return "-";
    return warp->toList().dump();
}

std::string rounded(double value) {
    // Five decimals as an integer: 0.123456 becomes 12346. Smaller differences count as the same
    // value.
    return std::to_string(std::llround(value * 100000));
}

// Covers what can change without a new system: the mode and each pin's position and rotation. A
// pin at (0.5, 0.25) without a rotation adds "50000,25000,a;", and the letter cannot be mistaken
// for a number.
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

PuppetSolutionCache::BuildHandle& PuppetSolutionCache::BuildHandle::operator=(BuildHandle&& other) noexcept {
    // Replacing a handle cancels the build it held, unless both handles hold the same one.
    if (build && build != other.build) build->cancelled = true;
    build = std::move(other.build);
    return *this;
}

// An entry owns its handle, so erasing or evicting the entry tells its running build to stop.
PuppetSolutionCache::BuildHandle::~BuildHandle() {
    if (build) build->cancelled = true;
}

std::string PuppetSolutionCache::meshKey(const std::string& layerId, const PuppetMesh& mesh) {
    // The mesh's serial, not its address: a freed mesh's address may come back for another.
    return layerId + "|" + std::to_string(mesh.vertexCount()) + "x" + std::to_string(mesh.triangleCount()) + "|" +
           std::to_string(mesh.serial) + "|";
}

std::string PuppetSolutionCache::keyOf(const Inputs& in) {
    return meshKey(in.layerId, in.mesh) + puppetAnchorSignature(in.spec) + "|" + warpDigest(in.warp);
}

// Snaps each anchor and its arms to their nearest vertices. A group lists the anchor's vertex
// first and then the arms in order, which constrain relies on when it pairs them with targets.
PuppetSolutionCache::Entry PuppetSolutionCache::buildEntry(const PuppetMesh& mesh, std::vector<float> base,
                                                           const PuppetSpec& spec, const QRectF& bounds) {
    Entry entry;
    for (const PuppetPinAnchor& anchor : puppetPinAnchors(spec, bounds)) {
        // The search runs on the unwarped mesh; the numbers hold for the base too, since the warp
        // keeps the vertex order.
        std::vector<int> group{mesh.nearestVertex(anchor.rest)};
        for (const QPointF& arm : anchor.restArms) group.push_back(mesh.nearestVertex(arm));
        entry.pinned.insert(entry.pinned.end(), group.begin(), group.end());
        entry.groups.push_back(std::move(group));
    }
    entry.base = std::move(base);
    return entry;
}

// Joins the vertices chosen when the entry was made with the targets of the current drag, so
// moving a pin needs new constraints but no new system.
std::vector<ArapConstraint> PuppetSolutionCache::constrain(const Entry& entry, const PuppetSpec& spec,
                                                           const QRectF& bounds) {
    const std::vector<PuppetPinAnchor> anchors = puppetPinAnchors(spec, bounds);
    std::vector<ArapConstraint> constraints;
    for (std::size_t i = 0; i < std::min(entry.groups.size(), anchors.size()); ++i) {
        const std::vector<int>& group = entry.groups[i];
        if (group.empty() || group.front() < 0) continue;
        constraints.push_back({group.front(), anchors[i].target.x(), anchors[i].target.y()});
        for (std::size_t j = 0; j < anchors[i].targetArms.size(); ++j) {
            // Arm j sits in slot j + 1, because slot 0 is the anchor itself.
            if (j + 1 >= group.size()) break;
            if (group[j + 1] < 0) continue;
            constraints.push_back({group[j + 1], anchors[i].targetArms[j].x(), anchors[i].targetArms[j].y()});
        }
    }
    return constraints;
}

// Call with the mutex held, and do not use the reference after releasing it: another request may
// evict the entry.
PuppetSolutionCache::Entry& PuppetSolutionCache::entryFor(const std::string& key, const Inputs& in) {
    Entry* held = _entries.find(key);
    if (!held) {
        // Another layout of the layer supersedes the systems still being made that nobody awaits.
        _entries.eraseKeysStartingWith(in.layerId + "|",
                                       [](const Entry& e) { return !e.made && e.building.build && e.waiters == 0; });
        const bool warped = in.warp && !in.warp->isIdentity();
        // The warped positions become the system's rest shape, so the pins act on top of the
        // envelope warp.
        std::vector<float> base = warped ? in.warpFunction(in.mesh.positions) : in.mesh.positions;
        Entry entry = buildEntry(in.mesh, std::move(base), in.spec, in.bounds);
        const Entry* sameMesh = _entries.newestStartingWith(meshKey(in.layerId, in.mesh));
        // With a pin added to a dragged puppet, the last solved shape stays on show until the new
        // system lands, instead of a jump back to rest. The prefix includes the mesh serial, so
        // the vertices correspond.
        entry.shownMeanwhile = sameMesh && sameMesh->warm ? *sameMesh->warm : entry.base;
        held = &_entries.insert(key, std::move(entry));
    }
    // Pins at rest leave the rest positions: the system is made once one moves.
    if (!held->made && !held->building.build && !in.spec.isIdentity()) startBuild(key, *held, in.mesh.indices);
    return *held;
}

void PuppetSolutionCache::startBuild(const std::string& key, Entry& entry, const std::vector<std::uint32_t>& indices) {
    auto build = std::make_shared<Build>();
    build->landed = std::make_shared<OneShotGate>();
    entry.building = BuildHandle(build);
    // Runs by itself; it catches everything, and the build's entry decides whether its landing counts.
    Executor executor = _executor ? _executor : workerPoolExecutor();
    // The coroutine takes its data by value, so the build can go on after the entry is gone.
    [[maybe_unused]] Task<void> running =
        makeAndLand(key, std::move(build), std::move(executor), entry.base, indices, entry.pinned);
}

Task<void> PuppetSolutionCache::makeAndLand(std::string key, std::shared_ptr<Build> build, Executor executor,
                                            std::vector<float> rest, std::vector<std::uint32_t> indices,
                                            std::vector<int> pinned) {
    std::shared_ptr<const ArapSystem> system;
    try {
        OffThreadAwaiter<std::shared_ptr<const ArapSystem>> making(
            std::move(executor),
            [build, rest = std::move(rest), indices = std::move(indices),
             pinned = std::move(pinned)]() -> std::shared_ptr<const ArapSystem> {
                const auto cancelled = [&build] { return build->cancelled.load(); };
                // The build may have been superseded while it was still queued. The same test is
                // passed to buildArapSystem and repeated after it.
                if (cancelled()) return nullptr;
                std::optional<ArapSystem> made = buildArapSystem(rest, indices, pinned, cancelled);
                if (!made || cancelled()) return nullptr;
                return std::make_shared<const ArapSystem>(std::move(*made));
            });
        system = co_await making;
    } catch (const std::exception& error) {
        logWarning("PuppetSolutionCache", "no system for " + key + ": " + error.what());
    }
    // Reached after an error or a cancellation too, then with a null system, so that waiters are
    // released in any case.
    land(key, build, std::move(system));
}

void PuppetSolutionCache::land(const std::string& key, const std::shared_ptr<Build>& build,
                               std::shared_ptr<const ArapSystem> system) {
    bool landed = false;
    {
        const MutexLock lock(_mutex);
        Entry* entry = _entries.find(key);
        // The entry may have been evicted, or made anew with another build under the same key;
        // only the build the entry still holds may fill it.
        if (entry && entry->building.build == build) {
            entry->system = std::move(system);
            // Made with a null system records a failure: the build is not repeated and
            // positionsFor answers with the base.
            entry->made = true;
            entry->building = BuildHandle();
            _entries.reweigh(key);
            landed = true;
        }
    }
    // A dropped system is freed here, on the thread that asked for it, before anyone resumes.
    system.reset();
    // Opened outside the mutex, because a resumed whenSolvable locks it again, and opened for
    // dropped builds as well, so their waiters do not hang.
    build->landed->open();
    if (landed) notifyListeners();
}

// Works in three steps: gather the inputs under the mutex, solve without it, then store under it
// again. Painting at rest, an unchanged drag or a missing system returns before the solve.
std::vector<float> PuppetSolutionCache::positionsFor(const WarpFunction& warpFunction, const QRectF& bounds,
                                                     const std::string& layerId, const PuppetMesh& mesh,
                                                     const PuppetSpec& spec, const WarpSpec* warp) {
    if (mesh.isEmpty()) return mesh.positions;
    const Inputs in{warpFunction, bounds, layerId, mesh, spec, warp};
    const std::string key = keyOf(in);
    std::shared_ptr<const ArapSystem> system;
    std::optional<std::vector<float>> warm;
    std::vector<ArapConstraint> constraints;
    const std::string drag = dragKey(spec);
    {
        const MutexLock lock(_mutex);
        const Entry& entry = entryFor(key, in);
        if (!entry.made) return spec.isIdentity() ? entry.base : entry.shownMeanwhile;
        if (!entry.system || spec.isIdentity()) return entry.base;
        if (entry.lastDragKey == drag && entry.warm) return *entry.warm;
        // The shared pointer keeps the system alive through the solve even if its entry is evicted
        // meanwhile.
        system = entry.system;
        warm = entry.warm;
        constraints = constrain(entry, spec, bounds);
    }
    ArapSolution solution = solveArap(*system, constraints, spec.mode, warm ? &*warm : nullptr);
    const MutexLock lock(_mutex);
    ++_solves;
    Entry* entry = _entries.find(key);
    // If the entry has gone or holds another system by now, the result still serves this caller
    // but is not stored.
    if (!entry || entry->system != system) return std::move(solution.positions);
    entry->lastDragKey = drag;
    entry->warm = std::move(solution.positions);
    return *entry->warm;
}

Task<void> PuppetSolutionCache::whenSolvable(const WarpFunction& warpFunction, const QRectF& bounds,
                                             const std::string& layerId, const PuppetMesh& mesh, const PuppetSpec& spec,
                                             const WarpSpec* warp) {
    if (mesh.isEmpty()) co_return;
    const Inputs in{warpFunction, bounds, layerId, mesh, spec, warp};
    const std::string key = keyOf(in);
    std::shared_ptr<Build> build;
    {
        const MutexLock lock(_mutex);
        Entry& entry = entryFor(key, in);
        if (entry.made) co_return;
        build = entry.building.build;
        // Counted so that entryFor does not discard this system for a newer layout while someone
        // waits for it.
        ++entry.waiters;
    }
    // The local pointer keeps the gate alive if the entry is erased. After the wait only the local
    // key is used, not the inputs passed by reference.
    co_await *build->landed;
    const MutexLock lock(_mutex);
    // The entry may have been erased or made anew with no waiters, hence both checks.
    if (Entry* entry = _entries.find(key); entry && entry->waiters > 0) --entry->waiters;
}

void PuppetSolutionCache::invalidateLayer(const std::string& layerId) {
    const MutexLock lock(_mutex);
    // Builds still running for the layer are cancelled with their entries; their landings are
    // ignored but still open the gates.
    _entries.eraseKeysStartingWith(layerId + "|");
}

void PuppetSolutionCache::clear() {
    const MutexLock lock(_mutex);
    _entries.clear();
}

std::size_t PuppetSolutionCache::size() const {
    const MutexLock lock(_mutex);
    return _entries.size();
}

std::int64_t PuppetSolutionCache::factorBytes() const {
    const MutexLock lock(_mutex);
    return _entries.bytes();
}

std::int64_t PuppetSolutionCache::solveCount() const {
    const MutexLock lock(_mutex);
    return _solves;
}

void PuppetSolutionCache::setExecutorForTesting(Executor executor) {
    const MutexLock lock(_mutex);
    // Applies to builds started from now on; a running one has its own copy of the executor.
    _executor = std::move(executor);
}

}  // namespace vd
