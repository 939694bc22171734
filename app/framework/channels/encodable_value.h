// The values that cross a method channel: what the standard codec can carry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vd {

class EncodableValue;

using EncodableList = std::vector<EncodableValue>;
using EncodableBytes = std::vector<uint8_t>;

// A map that keeps its entries in insertion order, so a decoded message encodes back to
// the same bytes. Keys are any value; lookup by key is linear, as maps built in code are small.
class EncodableMap {
  public:
    using Entry = std::pair<EncodableValue, EncodableValue>;

    EncodableMap() = default;
    EncodableMap(std::initializer_list<Entry> entries);
    // As set() on each entry in turn (a repeated key keeps its first place and its last value),
    // in time linear in the entries, for maps of any size.
    explicit EncodableMap(std::vector<Entry> entries);

    // nullptr when the key is not present.
    const EncodableValue* find(const EncodableValue& key) const;
    EncodableValue* find(const EncodableValue& key);
    // Replaces the value of an existing key in place, else appends the entry.
    void set(EncodableValue key, EncodableValue value);

    const std::vector<Entry>& entries() const;
    size_t size() const;
    bool empty() const;

    // Equal when both hold the same keys with equal values, in any order.
    bool operator==(const EncodableMap& other) const;

  private:
    std::vector<Entry> _entries;
};

using EncodableVariant =
    std::variant<std::monostate, bool, int64_t, double, std::string, EncodableBytes, EncodableList, EncodableMap>;

class EncodableValue : public EncodableVariant {
  public:
    using EncodableVariant::EncodableVariant;
    EncodableValue() = default;
    // Spelled out so a literal neither becomes a bool nor is ambiguous.
    EncodableValue(const char* text) : EncodableVariant(std::string(text)) {}
    EncodableValue(int32_t number) : EncodableVariant(int64_t{number}) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(*this); }

    template <typename T>
    const T* getIf() const {
        return std::get_if<T>(static_cast<const EncodableVariant*>(this));
    }
};

// Equal values hash equal; a map hashes the same in any entry order, as it compares.
size_t hashValue(const EncodableValue& value);

// Defined once EncodableValue is complete: clang instantiates the entry type eagerly.
inline const std::vector<EncodableMap::Entry>& EncodableMap::entries() const {
    return _entries;
}
inline size_t EncodableMap::size() const {
    return _entries.size();
}
inline bool EncodableMap::empty() const {
    return _entries.empty();
}

}  // namespace vd
