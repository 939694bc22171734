// A map from text keys that keeps the most recently used entries up to a capacity: the puppet's
// mesh and solution caches. UI thread only, like them.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vd {

template <typename Value>
class KeyedLru {
  public:
    explicit KeyedLru(std::size_t capacity) : _capacity(capacity) {}

    // The value under key, made the most recent; null when there is none.
    Value* find(const std::string& key) {
        const auto at = _index.find(key);
        if (at == _index.end()) return nullptr;
        _entries.splice(_entries.end(), _entries, at->second);
        return &at->second->second;
    }

    // Adds a key that is not held as the most recent, then lets the least recent go beyond the capacity.
    Value& insert(const std::string& key, Value value) {
        _entries.emplace_back(key, std::move(value));
        const auto added = std::prev(_entries.end());
        _index[key] = added;
        while (_entries.size() > _capacity) {
            _index.erase(_entries.front().first);
            _entries.pop_front();
        }
        return added->second;
    }

    void eraseKeysStartingWith(std::string_view prefix) {
        for (auto at = _entries.begin(); at != _entries.end();) {
            if (!at->first.starts_with(prefix)) {
                ++at;
                continue;
            }
            _index.erase(at->first);
            at = _entries.erase(at);
        }
    }

    void clear() {
        _entries.clear();
        _index.clear();
    }

    std::size_t size() const { return _entries.size(); }

  private:
    using Entries = std::list<std::pair<std::string, Value>>;  // least recent first

    std::size_t _capacity;
    Entries _entries;
    std::unordered_map<std::string, typename Entries::iterator> _index;
};

}  // namespace vd
