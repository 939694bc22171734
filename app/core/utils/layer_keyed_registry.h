// A per-layer store of what an edit or a session keeps beside a layer until it is committed or
// dropped: one entry per layer id. The live-editing and session registries are built on it, so
// dropping a layer's entry and emptying the store read the same everywhere. UI thread only.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>

namespace vd {

template <class Entry>
class LayerKeyedRegistry {
  public:
    LayerKeyedRegistry() = default;
    LayerKeyedRegistry(const LayerKeyedRegistry&) = delete;
    LayerKeyedRegistry& operator=(const LayerKeyedRegistry&) = delete;

    // Stores the layer's entry, replacing the one it had.
    void put(const std::string& layerId, Entry entry) { _entries.insert_or_assign(layerId, std::move(entry)); }
    const Entry* find(const std::string& layerId) const {
        const auto found = _entries.find(layerId);
        return found == _entries.end() ? nullptr : &found->second;
    }
    bool contains(const std::string& layerId) const { return _entries.contains(layerId); }
    const std::map<std::string, Entry>& entries() const { return _entries; }
    bool empty() const { return _entries.empty(); }

    // Drops the layer's entry; whether it had one.
    bool remove(const std::string& layerId) { return _entries.erase(layerId) > 0; }
    // Drops every entry; whether there were any.
    bool clear() {
        const bool had = !_entries.empty();
        _entries.clear();
        return had;
    }

  private:
    std::map<std::string, Entry> _entries;
};

}  // namespace vd
