// A map from text keys that keeps the most recently used entries up to a capacity and, when
// given, a byte budget over what each entry weighed when added or weighed again: the puppet's mesh
// and solution caches. Not locked: its owner guards it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vd {

template <typename Value>
class KeyedLru {
  public:
    using Weigher = std::function<std::int64_t(const Value&)>;

    explicit KeyedLru(std::size_t capacity, std::int64_t byteBudget = std::numeric_limits<std::int64_t>::max(),
                      Weigher bytesOf = {})
        : _capacity(capacity), _byteBudget(byteBudget), _bytesOf(std::move(bytesOf)) {}

    // The value under key, made the most recent; null when there is none.
    Value* find(const std::string& key) {
        const auto at = _index.find(key);
        if (at == _index.end()) return nullptr;
        _entries.splice(_entries.end(), _entries, at->second);
        return &at->second->value;
    }

    // Adds a key that is not held as the most recent, then lets the least recent go beyond the
    // capacity or the budget; the one added stays, however much it weighs.
    Value& insert(const std::string& key, Value value) {
        const std::int64_t bytes = _bytesOf ? _bytesOf(value) : 0;
        _entries.push_back({key, std::move(value), bytes});
        _bytes += bytes;
        const auto added = std::prev(_entries.end());
        _index[key] = added;
        evictAllBut(added);
        return added->value;
    }

    // Weighs the value under key again (it grew), then lets the least recent go beyond the budget;
    // that one stays.
    void reweigh(const std::string& key) {
        const auto at = _index.find(key);
        if (at == _index.end() || !_bytesOf) return;
        const auto held = at->second;
        _bytes -= held->bytes;
        held->bytes = _bytesOf(held->value);
        _bytes += held->bytes;
        evictAllBut(held);
    }

    // The most recent value under a key beginning with prefix, left where it is in the order.
    const Value* newestStartingWith(std::string_view prefix) const {
        for (auto at = _entries.rbegin(); at != _entries.rend(); ++at)
            if (at->key.starts_with(prefix)) return &at->value;
        return nullptr;
    }

    // Those under keys beginning with prefix for which drop holds; all of them without it.
    void eraseKeysStartingWith(std::string_view prefix, const std::function<bool(const Value&)>& drop = {}) {
        for (auto at = _entries.begin(); at != _entries.end();) {
            if (!at->key.starts_with(prefix) || (drop && !drop(at->value))) {
                ++at;
                continue;
            }
            at = erase(at);
        }
    }

    void clear() {
        _entries.clear();
        _index.clear();
        _bytes = 0;
    }

    std::size_t size() const { return _entries.size(); }
    // What the held entries weighed when added.
    std::int64_t bytes() const { return _bytes; }

  private:
    struct Held {
        std::string key;
        Value value;
        std::int64_t bytes = 0;
    };
    using Entries = std::list<Held>;  // least recent first

    void evictAllBut(typename Entries::iterator kept) {
        auto at = _entries.begin();
        while (at != _entries.end() && (_entries.size() > _capacity || (_bytes > _byteBudget && _entries.size() > 1)))
            at = at == kept ? std::next(at) : erase(at);
    }

    typename Entries::iterator erase(typename Entries::iterator at) {
        _bytes -= at->bytes;
        _index.erase(at->key);
        return _entries.erase(at);
    }

    std::size_t _capacity;
    std::int64_t _byteBudget;
    Weigher _bytesOf;
    std::int64_t _bytes = 0;
    Entries _entries;
    std::unordered_map<std::string, typename Entries::iterator> _index;
};

}  // namespace vd
