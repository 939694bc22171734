#include "framework/channels/encodable_value.h"

#include "framework/values/hash_combine.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_set>

namespace vd {

namespace {

using Entry = EncodableMap::Entry;

// Below this many entries a linear search beats building an index.
constexpr size_t kLinearSearchLimit = 8;

struct ValueHasher {
    size_t operator()(std::monostate) const { return 0; }
    size_t operator()(bool value) const { return std::hash<bool>{}(value); }
    size_t operator()(int64_t value) const { return std::hash<int64_t>{}(value); }
    // -0.0 equals 0.0, so both must hash alike.
    size_t operator()(double value) const { return std::hash<double>{}(value == 0.0 ? 0.0 : value); }
    size_t operator()(const std::string& value) const { return std::hash<std::string>{}(value); }
    size_t operator()(const EncodableBytes& value) const {
        return std::hash<std::string_view>{}({reinterpret_cast<const char*>(value.data()), value.size()});
    }
    size_t operator()(const EncodableList& value) const {
        size_t seed = value.size();
        for (const auto& element : value) seed = hashCombine(seed, hashValue(element));
        return seed;
    }
    // A sum, so the entry order does not matter.
    size_t operator()(const EncodableMap& value) const {
        size_t sum = value.size();
        for (const auto& [key, element] : value.entries()) sum += hashCombine(hashValue(key), hashValue(element));
        return sum;
    }
};

// A set of positions in an entry list, hashed and compared by the key at each position;
// it finds a key given by value too.
class KeyIndex {
  public:
    explicit KeyIndex(const std::vector<Entry>& entries)
        : _positions(entries.size(), Hash{&entries}, Equal{&entries}) {}

    // The position already holding the key at position, or position itself when it is new.
    size_t insert(size_t position) { return *_positions.insert(position).first; }
    const Entry* find(const std::vector<Entry>& entries, const EncodableValue& key) const {
        const auto it = _positions.find(key);
        return it == _positions.end() ? nullptr : &entries[*it];
    }

  private:
    struct Hash {
        using is_transparent = void;
        const std::vector<Entry>* entries;
        size_t operator()(size_t position) const { return hashValue((*entries)[position].first); }
        size_t operator()(const EncodableValue& key) const { return hashValue(key); }
    };
    struct Equal {
        using is_transparent = void;
        const std::vector<Entry>* entries;
        const EncodableValue& key(size_t position) const { return (*entries)[position].first; }
        const EncodableValue& key(const EncodableValue& value) const { return value; }
        bool operator()(const auto& first, const auto& second) const { return key(first) == key(second); }
    };

    std::unordered_set<size_t, Hash, Equal> _positions;
};

}  // namespace

size_t hashValue(const EncodableValue& value) {
    const auto& variant = static_cast<const EncodableVariant&>(value);
    return hashCombine(variant.index(), std::visit(ValueHasher{}, variant));
}

EncodableMap::EncodableMap(std::initializer_list<Entry> entries) {
    for (const auto& entry : entries) set(entry.first, entry.second);
}

EncodableMap::EncodableMap(std::vector<Entry> entries) {
    _entries.reserve(entries.size());
    KeyIndex index(_entries);
    for (auto& entry : entries) {
        _entries.push_back(std::move(entry));
        const size_t place = index.insert(_entries.size() - 1);
        if (place == _entries.size() - 1) continue;
        _entries[place].second = std::move(_entries.back().second);
        _entries.pop_back();
    }
}

const EncodableValue* EncodableMap::find(const EncodableValue& key) const {
    const auto it =
        std::find_if(_entries.begin(), _entries.end(), [&key](const Entry& entry) { return entry.first == key; });
    return it == _entries.end() ? nullptr : &it->second;
}

EncodableValue* EncodableMap::find(const EncodableValue& key) {
    return const_cast<EncodableValue*>(std::as_const(*this).find(key));
}

void EncodableMap::set(EncodableValue key, EncodableValue value) {
    for (auto& entry : _entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    _entries.emplace_back(std::move(key), std::move(value));
}

bool EncodableMap::operator==(const EncodableMap& other) const {
    if (_entries.size() != other._entries.size()) return false;
    if (_entries.size() <= kLinearSearchLimit) {
        return std::all_of(_entries.begin(), _entries.end(), [&other](const Entry& entry) {
            const EncodableValue* theirs = other.find(entry.first);
            return theirs && *theirs == entry.second;
        });
    }
    KeyIndex index(other._entries);
    for (size_t position = 0; position < other._entries.size(); ++position) index.insert(position);
    return std::all_of(_entries.begin(), _entries.end(), [&](const Entry& entry) {
        const Entry* theirs = index.find(other._entries, entry.first);
        return theirs && theirs->second == entry.second;
    });
}

}  // namespace vd
