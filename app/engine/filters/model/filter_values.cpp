/*
 * Keeps a filter's values as a list of key and value pairs in insertion order. The constructor and
 * withValue overwrite an existing key in place, so a key has one entry, which lookup, equality and
 * hashing rely on. The getters by kind go through typed, which finds the entry and checks its kind
 * or throws FilterValueStateError. Changing a value yields a new set and leaves the old one as it
 * was.
 */
#include "engine/filters/model/filter_values.h"

#include "framework/values/hash_combine.h"

#include <functional>

namespace vd {

FilterValues::FilterValues(std::vector<Entry> entries) {
    entries_.reserve(entries.size());
    for (Entry& entry : entries) {
        // For a repeated key the last value wins but stays in the first one's place: a=1, b=2, a=3
        // becomes a=3, b=2.
        bool replaced = false;
        for (Entry& held : entries_)
            if (held.first == entry.first) {
                held.second = std::move(entry.second);
                replaced = true;
                break;
            }
        if (!replaced) entries_.push_back(std::move(entry));
    }
}

FilterValues FilterValues::withValue(std::string key, FilterValue value) const {
    FilterValues result = *this;
    for (Entry& held : result.entries_)
        if (held.first == key) {
            held.second = std::move(value);
            return result;
        }
    result.entries_.emplace_back(std::move(key), std::move(value));
    return result;
}

const FilterValue* FilterValues::find(std::string_view key) const {
    for (const Entry& entry : entries_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

template <typename Kind>
const Kind& FilterValues::typed(std::string_view key) const {
    const FilterValue* value = find(key);
    if (value)
        if (const Kind* kind = std::get_if<Kind>(value)) return *kind;
    // A missing key is reported as "Null", as in: filter value "radius" is Null, not NumberValue.
    const std::string_view actual = value ? filterValueKindName(*value) : std::string_view("Null");
    throw FilterValueStateError("filter value \"" + std::string(key) + "\" is " + std::string(actual) + ", not " +
                                std::string(filterValueKindName(FilterValue(Kind{}))));
}

double FilterValues::number(std::string_view key) const {
    return typed<NumberValue>(key).value;
}
// The reference leads into this object's entries, so the set must outlive its use; the result of
// withValue has to be stored before a reference is kept from it.
const std::string& FilterValues::choice(std::string_view key) const {
    return typed<ChoiceValue>(key).value;
}
bool FilterValues::flag(std::string_view key) const {
    return typed<FlagValue>(key).value;
}
uint32_t FilterValues::color(std::string_view key) const {
    return typed<ColorValue>(key).argb();
}
const PointValue& FilterValues::point(std::string_view key) const {
    return typed<PointValue>(key);
}
const CurveValue& FilterValues::curve(std::string_view key) const {
    return typed<CurveValue>(key);
}
const std::vector<int>& FilterValues::kernel(std::string_view key) const {
    return typed<KernelValue>(key).cells;
}
const std::optional<std::string>& FilterValues::imageRef(std::string_view key) const {
    return typed<ImageRefValue>(key).digest;
}
const std::vector<BlurPin>& FilterValues::blurPins(std::string_view key) const {
    return typed<BlurPinsValue>(key).pins;
}

bool FilterValues::operator==(const FilterValues& other) const {
    // With equal sizes and unique keys, finding each entry in the other set is enough, as no key
    // can be left over there. A NaN number makes a set unequal even to itself.
    if (entries_.size() != other.entries_.size()) return false;
    for (const Entry& entry : entries_) {
        const FilterValue* theirs = other.find(entry.first);
        if (!theirs || !(*theirs == entry.second)) return false;
    }
    return true;
}

size_t FilterValues::hash() const {
    // A sum of the pair hashes does not depend on the insertion order.
    size_t pairs = 0;
    // Equality ignores the order of entries, so the hash must too. The sum may wrap around, which
    // is well defined for size_t and gives the same result in any order.
    for (const Entry& entry : entries_)
        pairs += hashCombine(std::hash<std::string>{}(entry.first), filterValueHash(entry.second));
    return hashCombine(entries_.size(), pairs);
}

// Prints in insertion order, so two equal sets can give different texts; compare with operator==
// instead.
std::string FilterValues::toString() const {
    std::string text = "FilterValues({";
    bool first = true;
    for (const Entry& entry : entries_) {
        if (!first) text += ", ";
        first = false;
        text += entry.first + ": " + filterValueText(entry.second);
    }
    return text + "})";
}

}  // namespace vd
