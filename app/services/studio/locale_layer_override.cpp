/*
 * Converts one layer's locale override to JSON and back. Writing emits only the members that are
 * set; reading goes member by member through two lenient helpers, which turn a missing or mistyped
 * value into an unset one. Font size and text runs are stricter and can throw, which abandons the
 * whole override. Content has to be read before the runs, because their reader is given its
 * length.
 */
#include "services/studio/locale_layer_override.h"

#include "framework/values/json_number.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

// A missing key and a value of another type give the same result, so callers cannot tell them
// apart.
std::optional<std::string> text(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// Exactly `count` finite numbers, else none.
template <size_t N>
std::optional<std::array<double, N>> numbers(const Json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_array() || found->size() != N) return std::nullopt;
    std::array<double, N> out{};
    for (size_t i = 0; i < N; ++i) {
        // One bad element rejects the whole array; a rectangle or matrix is never filled in part.
        const std::optional<double> number = finiteNumber((*found)[i]);
        if (!number) return std::nullopt;
        out[i] = *number;
    }
    return out;
}

}  // namespace

Json LocaleLayerOverride::toJson() const {
    Json json = Json::object();
    if (content) json["content"] = *content;
    if (runs) json["runs"] = textRunsToJson(*runs);
    if (fontSize) json["fontSize"] = jsonDouble(*fontSize);
    if (fontFamily) json["fontFamily"] = *fontFamily;
    if (fontWeight) json["fontWeight"] = *fontWeight;
    if (bounds)
        json["bounds"] = Json::array(
            {jsonDouble(bounds->left), jsonDouble(bounds->top), jsonDouble(bounds->width), jsonDouble(bounds->height)});
    if (transform) {
        Json list = Json::array();
        // glm indexes a matrix as [column][row], so element (column, row) lands at column * 4 +
        // row; the translation in column 3 takes places 12 to 14. The reader below uses the same
        // formula, and the two must change together.
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) list.push_back(jsonDouble((*transform)[column][row]));
        json["transform"] = std::move(list);
    }
    if (sourceHash) json["sourceHash"] = *sourceHash;
    if (appliedHash) json["appliedHash"] = *appliedHash;
    if (overflow) json["overflow"] = true;
    return json;
}

// An empty object gives an override with nothing set, not none.
std::optional<LocaleLayerOverride> LocaleLayerOverride::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    LocaleLayerOverride override;
    override.content = text(value, "content");
    override.fontFamily = text(value, "fontFamily");
    override.sourceHash = text(value, "sourceHash");
    override.appliedHash = text(value, "appliedHash");
    if (auto runs = value.find("runs"); runs != value.end() && runs->is_array()) {
        // The length is in QString's UTF-16 units, not in UTF-8 bytes: "é😀" counts 3 units but 6
        // bytes. Without content the runs are read against length 0.
        const qsizetype length = override.content ? QString::fromStdString(*override.content).size() : 0;
        override.runs = textRunsFromJson(*runs, length);
    }
    // A null size counts as missing; any other value that is not a finite number throws.
    if (auto size = value.find("fontSize"); size != value.end() && !size->is_null()) {
        const std::optional<double> number = finiteNumber(*size);
        if (!number) throw std::invalid_argument("Locale override: \"fontSize\" is not a number");
        override.fontSize = *number;
    }
    if (auto weight = value.find("fontWeight"); weight != value.end()) {
        if (const std::optional<double> number = finiteNumber(*weight)) {
            // The fraction is dropped before the check, so 700.9 gives 700, while 650 and 1000
            // fall back to 400. A value that is not a number leaves the weight unset instead.
            const double whole = std::trunc(*number);
            const bool known = whole >= 100 && whole <= 900 && std::fmod(whole, 100.0) == 0.0;
            override.fontWeight = known ? static_cast<int>(whole) : 400;
        }
    }
    if (const auto bounds = numbers<4>(value, "bounds"))
        override.bounds = LocaleLayerBounds{(*bounds)[0], (*bounds)[1], (*bounds)[2], (*bounds)[3]};
    if (const auto matrix = numbers<16>(value, "transform")) {
        glm::dmat4 transform(1.0);
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) transform[column][row] = (*matrix)[static_cast<size_t>(column * 4 + row)];
        override.transform = transform;
    }
    if (auto overflow = value.find("overflow"); overflow != value.end())
        override.overflow = overflow->is_boolean() && overflow->get<bool>();
    return override;
}

// Writes the flag even when false; leaving out such entries is up to StudioLocalization::toJson.
Json LocaleLayerMeta::toJson() const {
    Json json = Json::object();
    json["doNotTranslate"] = doNotTranslate;
    return json;
}

}  // namespace vd
