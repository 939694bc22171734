// The solved puppet positions of layers: one entry per layer, mesh, pin layout and envelope
// warp, re-solved from the last solution only when the drag (targets, rotations, mode) changes.
// At most 12 entries and 96 MB of solver factors, least recently used first out. UI thread.
#pragma once

#include "engine/puppet/arap/arap_solver.h"
#include "engine/puppet/keyed_lru.h"
#include "engine/puppet/puppet_mesh.h"

#include <functional>
#include <optional>
#include <string>

namespace vd {

struct PuppetSpec;
struct WarpSpec;

class PuppetSolutionCache {
  public:
    static constexpr std::size_t kCapacity = 12;
    static constexpr std::int64_t kFactorBudget = 96'000'000;
    using WarpFunction = std::function<std::vector<float>(const std::vector<float>& positions)>;

    static PuppetSolutionCache& instance();

    std::vector<float> positionsFor(const WarpFunction& warpFunction, const QRectF& bounds, const std::string& layerId,
                                    const PuppetMesh& mesh, const PuppetSpec& spec, const WarpSpec* warp);
    void invalidateLayer(const std::string& layerId);
    void clear();
    std::size_t size() const { return _entries.size(); }
    // What the held solver factors take.
    std::int64_t factorBytes() const { return _entries.bytes(); }
    // How many solves ran (for tests and diagnostics).
    std::int64_t solveCount() const { return _solves; }

  private:
    struct Entry {
        std::vector<float> base;
        std::optional<ArapSystem> system;
        std::vector<std::vector<int>> groups;  // per pin: its vertex, then its arm vertices
        std::optional<std::vector<float>> warm;
        std::optional<std::string> lastDragKey;
    };
    static Entry buildEntry(const PuppetMesh& mesh, std::vector<float> base, const PuppetSpec& spec,
                            const QRectF& bounds);
    static std::vector<ArapConstraint> constrain(const Entry& entry, const PuppetSpec& spec, const QRectF& bounds);

    KeyedLru<Entry> _entries{kCapacity, kFactorBudget,
                             [](const Entry& e) { return e.system ? e.system->factorBytes() : std::int64_t(0); }};
    std::int64_t _solves = 0;
};

}  // namespace vd
