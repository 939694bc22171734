// The values of one filter run: parameter key to typed value, in insertion order, with the
// typed getters every run function and support function reads them through.
#pragma once

#include "engine/filters/model/filter_value.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vd {

// A value read as a kind it does not hold. what() is the message; toString() adds "Bad state: ".
class FilterValueStateError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
    std::string toString() const { return std::string("Bad state: ") + what(); }
};

class FilterValues {
  public:
    using Entry = std::pair<std::string, FilterValue>;

    FilterValues() = default;
    // A key given twice keeps its first place and its last value.
    explicit FilterValues(std::vector<Entry> entries);

    // All entries with key set to value: an existing key keeps its place, a new key goes last.
    FilterValues withValue(std::string key, FilterValue value) const;

    // The value under key, or null.
    const FilterValue* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    const std::vector<Entry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Each throws FilterValueStateError when the key holds another kind or nothing.
    double number(std::string_view key) const;
    const std::string& choice(std::string_view key) const;
    bool flag(std::string_view key) const;
    uint32_t color(std::string_view key) const;
    const PointValue& point(std::string_view key) const;
    const CurveValue& curve(std::string_view key) const;
    const std::vector<int>& kernel(std::string_view key) const;
    const std::optional<std::string>& imageRef(std::string_view key) const;
    const std::vector<BlurPin>& blurPins(std::string_view key) const;

    // Same keys with equal values, whatever their order.
    bool operator==(const FilterValues& other) const;
    size_t hash() const;
    std::string toString() const;

  private:
    template <typename Kind>
    const Kind& typed(std::string_view key) const;

    std::vector<Entry> entries_;
};

// The member at the position of text among the options, as an enumeration orders its members;
// std::invalid_argument for any other text.
template <typename Enum>
Enum byPosition(const std::string& text, std::initializer_list<const char*> options) {
    int index = 0;
    for (const char* option : options) {
        if (text == option) return Enum(index);
        ++index;
    }
    throw std::invalid_argument("unknown option \"" + text + "\"");
}

}  // namespace vd
