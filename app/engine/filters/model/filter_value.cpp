/*
 * Hashes and prints the kinds of filter value. The free functions at the end visit the variant and
 * hand over to the held kind's own hash or toString. Floating-point parts are hashed through one
 * helper so that hashes agree with operator==, and list kinds start from their length and fold in
 * their items in order.
 */
#include "engine/filters/model/filter_value.h"

#include "framework/values/hash_combine.h"
#include "core/utils/number_text.h"

#include <cstdio>
#include <functional>

namespace vd {

namespace {

// Turns -0.0 into 0.0 before hashing, since operator== takes them as equal and equal values must
// have equal hashes.
size_t numberHash(double value) {
    return std::hash<double>{}(value == 0.0 ? 0.0 : value);
}

// Joins the item texts as "[a, b]"; an empty list gives "[]".
template <typename T>
std::string listText(const std::vector<T>& items, auto&& itemText) {
    std::string text = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += ", ";
        text += itemText(items[i]);
    }
    return text + "]";
}

}  // namespace

size_t NumberValue::hash() const {
    return numberHash(value);
}
std::string NumberValue::toString() const {
    return "NumberValue(" + wireNumberText(value) + ")";
}

size_t ChoiceValue::hash() const {
    return std::hash<std::string>{}(value);
}
std::string ChoiceValue::toString() const {
    return "ChoiceValue(" + value + ")";
}

size_t FlagValue::hash() const {
    return std::hash<bool>{}(value);
}
std::string FlagValue::toString() const {
    return std::string("FlagValue(") + (value ? "true" : "false") + ")";
}

size_t PointValue::hash() const {
    return hashCombine(numberHash(x), numberHash(y));
}
std::string PointValue::toString() const {
    return "PointValue(" + wireNumberText(x) + ", " + wireNumberText(y) + ")";
}

size_t CurveValue::hash() const {
    size_t seed = points.size();
    for (const CurvePoint& point : points)
        seed = hashCombine(hashCombine(seed, numberHash(point.y)), numberHash(point.offset));
    return seed;
}
std::string CurveValue::toString() const {
    return "CurveValue(" +
           listText(points,
                    [](const CurvePoint& point) {
                        return "(" + wireNumberText(point.y) + ", " + wireNumberText(point.offset) + ")";
                    }) +
           ")";
}

size_t ImageRefValue::hash() const {
    // Two values without a digest are equal, so they share one fixed hash.
    return digest ? std::hash<std::string>{}(*digest) : 0x2545F491u;
}
std::string ImageRefValue::toString() const {
    return "ImageRefValue(" + (digest ? *digest : std::string("null")) + ")";
}

std::string ColorValue::hex() const {
    // "#", six digits and the closing null fill the eight bytes exactly. Without the mask the
    // alpha byte would make eight digits and snprintf would cut off the end. The colour 0xFF00A0FF
    // gives "#00A0FF".
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(argb_ & 0x00FFFFFFu));
    return text;
}
size_t ColorValue::hash() const {
    return std::hash<uint32_t>{}(argb_);
}
std::string ColorValue::toString() const {
    return "ColorValue(" + hex() + ")";
}

size_t KernelValue::hash() const {
    size_t seed = cells.size();
    for (int cell : cells) seed = hashCombine(seed, std::hash<int>{}(cell));
    return seed;
}
std::string KernelValue::toString() const {
    return "KernelValue(" + listText(cells, [](int cell) { return std::to_string(cell); }) + ")";
}

size_t BlurPinsValue::hash() const {
    size_t seed = pins.size();
    for (const BlurPin& pin : pins) seed = hashCombine(seed, pin.hash());
    return seed;
}
std::string BlurPinsValue::toString() const {
    return "BlurPinsValue(" + listText(pins, [](const BlurPin& pin) { return pin.toString(); }) + ")";
}

std::string_view filterValueKindName(const FilterValue& value) {
    // index() picks the name, so the order here must follow the alternatives of FilterValue. The
    // assertion compares only the counts and would not notice two names swapped.
    static constexpr std::string_view kNames[] = {"NumberValue", "ChoiceValue", "FlagValue",
                                                  "PointValue",  "CurveValue",  "ImageRefValue",
                                                  "ColorValue",  "KernelValue", "BlurPinsValue"};
    static_assert(std::size(kNames) == std::variant_size_v<FilterValue>);
    return kNames[value.index()];
}

size_t filterValueHash(const FilterValue& value) {
    // An empty curve, an empty kernel and an empty pin list each hash to 0 on their own. Mixing in
    // the variant index, here 4, 7 or 8, lets the kinds differ.
    return hashCombine(value.index(), std::visit([](const auto& kind) { return kind.hash(); }, value));
}

std::string filterValueText(const FilterValue& value) {
    return std::visit([](const auto& kind) { return kind.toString(); }, value);
}

}  // namespace vd
