// The liquified pictures of image layers, baked once per layer, mesh and source picture and kept
// within a byte budget, least recently used first out. UI thread.
#pragma once

#include <QImage>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace vd {

class LiquifyMesh;

class LiquifyImageCache {
  public:
    static constexpr std::int64_t kBudgetBytes = 128ll * 1024 * 1024;

    static LiquifyImageCache& instance();

    // The source drawn through the mesh: from the cache, else baked now and stored. A bake larger
    // than the whole budget is returned without being stored.
    std::shared_ptr<const QImage> getEffectiveMeshSync(const std::string& layerId,
                                                       const std::shared_ptr<const QImage>& source,
                                                       const LiquifyMesh& mesh);
    // Drops the layer's bakes and its token, so keys made before never match again.
    void invalidateLayer(const std::string& layerId);
    void clear();

    std::int64_t usedBytes() const { return _usedBytes; }
    std::size_t size() const { return _entries.size(); }
    // How many bakes ran (for tests and diagnostics).
    std::int64_t bakeCount() const { return _bakes; }

    // Stores under a key (the newest), evicting the oldest while over budget.
    void put(const std::string& key, std::shared_ptr<const QImage> image);
    bool contains(const std::string& key) const { return _index.contains(key); }
    // The key of a layer, a source picture and a mesh.
    std::string keyFor(const std::string& layerId, const QImage& source, const LiquifyMesh& mesh);

  private:
    struct Entry {
        std::string key;
        std::shared_ptr<const QImage> image;
        std::int64_t bytes = 0;
    };
    using Entries = std::list<Entry>;

    std::shared_ptr<const QImage> touch(const std::string& key);
    void remove(Entries::iterator it);
    void evictUntilWithinBudget();

    Entries _entries;  // oldest first
    std::unordered_map<std::string, Entries::iterator> _index;
    std::unordered_map<std::string, std::uint64_t> _tokens;
    std::uint64_t _nextToken = 1;
    std::int64_t _usedBytes = 0;
    std::int64_t _bakes = 0;
};

}  // namespace vd
