// The solved puppet positions of layers: one entry per layer, mesh, pin layout and envelope
// warp, re-solved from the last solution only when the drag (targets, rotations, mode) changes.
// At most 12 entries and 96 MB of solver factors, least recently used first out.
//
// An entry's system (its matrices and their factors, some 70 ms for 5,000 vertices) is made on the
// worker pool: until it lands the entry shows what the layer showed last with the same mesh, else
// the rest positions, and a final render awaits whenSolvable first, so that it paints the factored
// solve. When a layer asks for another mesh or pin layout, a system still being made for one that
// nobody awaits is cancelled and dropped; so is one whose entry goes (eviction, invalidation).
// Notifies on the UI thread when a system lands. Any thread may ask for positions; the systems
// land on the thread that asked first, whose event loop must run (the UI thread's).
#pragma once

#include "engine/puppet/arap/arap_solver.h"
#include "engine/puppet/keyed_lru.h"
#include "engine/puppet/puppet_mesh.h"
#include "framework/async/task.h"
#include "framework/async/thread_hop.h"
#include "framework/notify/change_notifier.h"
#include "framework/threads/mutex.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vd {

class OneShotGate;
struct PuppetSpec;
struct WarpSpec;

class PuppetSolutionCache : public ChangeNotifier {
  public:
    static constexpr std::size_t kCapacity = 12;
    static constexpr std::int64_t kFactorBudget = 96'000'000;
    using WarpFunction = std::function<std::vector<float>(const std::vector<float>& positions)>;

    static PuppetSolutionCache& instance();

    std::vector<float> positionsFor(const WarpFunction& warpFunction, const QRectF& bounds, const std::string& layerId,
                                    const PuppetMesh& mesh, const PuppetSpec& spec, const WarpSpec* warp);
    // Completes once the entry of these inputs has its system, or has none to make, or has gone;
    // starts making it. Meanwhile no other layout of the layer cancels it. At once for pins at rest.
    Task<void> whenSolvable(const WarpFunction& warpFunction, const QRectF& bounds, const std::string& layerId,
                            const PuppetMesh& mesh, const PuppetSpec& spec, const WarpSpec* warp);
    void invalidateLayer(const std::string& layerId);
    void clear();
    std::size_t size() const;
    // What the held solver factors take.
    std::int64_t factorBytes() const;
    // How many solves ran (for tests and diagnostics).
    std::int64_t solveCount() const;
    // Tests: where systems are made; empty restores the worker pool.
    void setExecutorForTesting(Executor executor);

  private:
    // A system being made: the worker asks cancelled between its stages; landed opens once it has
    // landed or been dropped.
    struct Build {
        std::atomic<bool> cancelled = false;
        std::shared_ptr<OneShotGate> landed;
    };
    // Cancels its build when the entry goes.
    struct BuildHandle {
        std::shared_ptr<Build> build;
        BuildHandle() = default;
        explicit BuildHandle(std::shared_ptr<Build> b) : build(std::move(b)) {}
        BuildHandle(BuildHandle&&) noexcept = default;
        BuildHandle& operator=(BuildHandle&& other) noexcept;
        ~BuildHandle();
    };
    struct Entry {
        std::vector<float> base;
        std::vector<int> pinned;
        std::vector<std::vector<int>> groups;  // per pin: its vertex, then its arm vertices
        std::shared_ptr<const ArapSystem> system;
        bool made = false;  // whether system holds what the build made (none for an unsolvable layout)
        BuildHandle building;
        int waiters = 0;
        std::vector<float> shownMeanwhile;
        std::optional<std::vector<float>> warm;
        std::optional<std::string> lastDragKey;
    };
    struct Inputs {
        const WarpFunction& warpFunction;
        const QRectF& bounds;
        const std::string& layerId;
        const PuppetMesh& mesh;
        const PuppetSpec& spec;
        const WarpSpec* warp;
    };

    static std::string meshKey(const std::string& layerId, const PuppetMesh& mesh);
    static std::string keyOf(const Inputs& in);
    static Entry buildEntry(const PuppetMesh& mesh, std::vector<float> base, const PuppetSpec& spec,
                            const QRectF& bounds);
    static std::vector<ArapConstraint> constrain(const Entry& entry, const PuppetSpec& spec, const QRectF& bounds);
    // The entry under key, added when missing, its build started when it needs one.
    Entry& entryFor(const std::string& key, const Inputs& in) REQUIRES(_mutex);
    void startBuild(const std::string& key, Entry& entry, const std::vector<std::uint32_t>& indices) REQUIRES(_mutex);
    // Never takes the lock before its first suspension: it starts under the caller's.
    Task<void> makeAndLand(std::string key, std::shared_ptr<Build> build, Executor executor, std::vector<float> rest,
                           std::vector<std::uint32_t> indices, std::vector<int> pinned);
    void land(const std::string& key, const std::shared_ptr<Build>& build, std::shared_ptr<const ArapSystem> system);

    mutable Mutex _mutex;
    KeyedLru<Entry> _entries GUARDED_BY(_mutex){
        kCapacity, kFactorBudget, [](const Entry& e) { return e.system ? e.system->factorBytes() : std::int64_t(0); }};
    std::int64_t _solves GUARDED_BY(_mutex) = 0;
    Executor _executor GUARDED_BY(_mutex);
};

}  // namespace vd
