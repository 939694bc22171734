#include "layers/text_wrap/text_wrap.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

constexpr std::array<std::string_view, 3> kModeNames{"boundingBox", "contour", "jumpObject"};
constexpr std::array<std::string_view, 4> kSideNames{"both", "left", "right", "largest"};

template <typename Enum, size_t N>
std::optional<Enum> enumNamed(const std::array<std::string_view, N>& names, const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    for (size_t i = 0; i < N; ++i)
        if (names[i] == text) return static_cast<Enum>(i);
    return std::nullopt;
}

const Json* memberOf(const Json& map, const char* key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

double finiteOrThrow(double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("TextWrap: distances must be finite");
    return value;
}

// Exactly four finite numbers, else none.
std::optional<std::array<double, 4>> edgesFrom(const Json* value) {
    if (value == nullptr || !value->is_array() || value->size() != 4) return std::nullopt;
    std::array<double, 4> edges{};
    for (size_t i = 0; i < 4; ++i) {
        const std::optional<double> number = finiteNumber((*value)[i]);
        if (!number) return std::nullopt;
        edges[i] = *number;
    }
    return edges;
}

}  // namespace

std::string_view textWrapModeName(TextWrapMode mode) {
    return kModeNames[static_cast<size_t>(mode)];
}

std::string_view textWrapSideName(TextWrapSide side) {
    return kSideNames[static_cast<size_t>(side)];
}

std::array<double, 4> TextWrap::resolvedOffsets() const {
    return edges ? *edges : std::array<double, 4>{offset, offset, offset, offset};
}

TextWrap TextWrap::copyWith(std::optional<TextWrapMode> newMode, std::optional<double> newOffset,
                            std::optional<std::array<double, 4>> newEdges, std::optional<TextWrapSide> newSide,
                            bool clearEdges) const {
    TextWrap copy = *this;
    if (newMode) copy.mode = *newMode;
    if (newOffset) copy.offset = finiteOrThrow(*newOffset);
    if (newEdges) {
        for (double edge : *newEdges) finiteOrThrow(edge);
        copy.edges = newEdges;
    }
    if (clearEdges) copy.edges.reset();
    if (newSide) copy.side = *newSide;
    return copy;
}

size_t TextWrap::hash() const {
    size_t h = hashCombine(static_cast<size_t>(mode), hashDouble(offset));
    if (edges)
        for (double edge : *edges) h = hashCombine(h, hashDouble(edge));
    else
        h = hashCombine(h, 0x5eed);
    return hashCombine(h, static_cast<size_t>(side));
}

Json TextWrap::toJson() const {
    Json json = Json::object();
    json["mode"] = std::string(textWrapModeName(mode));
    json["offset"] = jsonDouble(offset);
    if (edges) {
        Json list = Json::array();
        for (double edge : *edges) list.push_back(jsonDouble(edge));
        json["edges"] = std::move(list);
    }
    if (side != TextWrapSide::both) json["side"] = std::string(textWrapSideName(side));
    return json;
}

std::optional<TextWrap> TextWrap::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const Json* modeValue = memberOf(json, "mode");
    const std::optional<TextWrapMode> mode =
        modeValue != nullptr ? enumNamed<TextWrapMode>(kModeNames, *modeValue) : std::nullopt;
    if (!mode) return std::nullopt;
    TextWrap wrap;
    wrap.mode = *mode;
    if (const Json* offset = memberOf(json, "offset")) wrap.offset = finiteNumber(*offset).value_or(kDefaultOffset);
    wrap.edges = edgesFrom(memberOf(json, "edges"));
    if (const Json* side = memberOf(json, "side"))
        wrap.side = enumNamed<TextWrapSide>(kSideNames, *side).value_or(TextWrapSide::both);
    return wrap;
}

}  // namespace vd
