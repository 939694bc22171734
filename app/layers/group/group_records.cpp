/*
 * Turns the small settings records of a group into JSON and back, and hashes them. Writers look
 * enum names up in fixed tables by enum value, and readers search the same tables, so table order
 * and enum order must agree. Readers check that the input is an object, pull fields out through
 * the typed helpers below, and give up with no value when a required field is missing or unusable.
 * Optional fields fall back to defaults instead. Some writers leave out fields that hold their
 * default, so the defaults in writer, reader and struct have to change together.
 */
#include "layers/group/group_records.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace vd {
namespace {

// The position of a name is the numeric value of its enumerator. Inserting or reordering on one
// side alone would make stored names read as a different style.
constexpr std::array<std::string_view, 4> kBorderStyles{"solid", "dashed", "shortDashed", "dotted"};
constexpr std::array<std::string_view, 3> kLaurelStyles{"classic", "slim", "olive"};
constexpr std::array<std::string_view, 4> kSkyKinds{"bundled", "cloud", "stock", "userFile"};

// Returns the enumerator whose number is the matching index. It accepts a null pointer, so the
// result of find can be passed straight in. The match is exact and case-sensitive: "dotted" in the
// border table gives 3, while "Dotted" gives none.
template <typename Enum, size_t N>
std::optional<Enum> byName(const std::array<std::string_view, N>& names, const Json* value) {
    if (value == nullptr || !value->is_string()) return std::nullopt;
    const std::string& text = value->get_ref<const std::string&>();
    for (size_t i = 0; i < N; ++i)
        if (names[i] == text) return static_cast<Enum>(i);
    return std::nullopt;
}

// The pointer refers into the map and is valid only while that JSON value lives unchanged. A key
// that is present with a JSON null still gives a non-null pointer, so callers test the type as
// well.
const Json* find(const Json& map, const char* key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

std::optional<double> number(const Json& map, const char* key) {
    const Json* value = find(map, key);
    return value == nullptr ? std::nullopt : finiteNumber(*value);
}

// Strings only: a number under the key is not converted but reads as none. An empty string is
// returned as it is, and callers that need a non-empty one check for that themselves.
std::optional<std::string> text(const Json& map, const char* key) {
    const Json* value = find(map, key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

// A number truncated towards zero, kept within int64.
std::optional<int64_t> truncated(const Json& map, const char* key) {
    const std::optional<double> value = number(map, key);
    if (!value) return std::nullopt;
    // 9.2e18 lies just below 2^63, about 9.223e18, so the cast cannot leave the int64 range. For
    // example 2.9 gives 2, -2.9 gives -2, and 1e300 gives 9200000000000000000.
    return static_cast<int64_t>(std::clamp(std::trunc(*value), -9.2e18, 9.2e18));
}

// Takes integers only, so a colour stored as 255.0 reads as none. The mask keeps the low 32 bits,
// which lets a colour written as a signed number through: -1 becomes 0xFFFFFFFF.
std::optional<uint32_t> argb(const Json& map, const char* key) {
    const Json* value = find(map, key);
    if (value == nullptr || !value->is_number_integer()) return std::nullopt;
    return static_cast<uint32_t>(value->get<int64_t>() & 0xFFFFFFFFLL);
}

size_t hashText(const std::string& s) {
    return std::hash<std::string>{}(s);
}

// A missing string gets a fixed number, so it normally hashes differently from an empty one, just
// as the two compare unequal.
size_t hashText(const std::optional<std::string>& s) {
    return s ? hashText(*s) : 17;
}

}  // namespace

size_t FrameBorder::hash() const {
    return hashCombine(hashCombine(static_cast<size_t>(style), hashDouble(width)), color);
}

Json FrameBorder::toJson() const {
    Json json = Json::object();
    json["style"] = std::string(kBorderStyles[static_cast<size_t>(style)]);
    json["width"] = jsonDouble(width);
    json["color"] = color;
    return json;
}

// Width and colour are required, and a missing or unknown style becomes solid. A width of zero or
// less means no border at all, but a small positive one is raised: 0.2 reads as 1, and 80 reads as
// 50.
std::optional<FrameBorder> FrameBorder::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const std::optional<double> width = number(json, "width");
    if (!width || !(*width > 0)) return std::nullopt;
    const std::optional<uint32_t> color = argb(json, "color");
    if (!color) return std::nullopt;
    const FrameBorderStyle style =
        byName<FrameBorderStyle>(kBorderStyles, find(json, "style")).value_or(FrameBorderStyle::solid);
    return FrameBorder{style, std::clamp(*width, 1.0, 50.0), *color};
}

// Arguments left out keep the current value, yet the ranged fields are clamped either way. A call
// without arguments therefore also brings a directly filled record into range.
LaurelSpec LaurelSpec::copyWith(std::optional<LaurelStyle> newStyle, std::optional<int> newLeafPairs,
                                std::optional<double> newCurve, std::optional<double> newGap,
                                std::optional<double> newHeightScale, std::optional<double> newTilt,
                                std::optional<uint32_t> newColor) const {
    // The finite test has to come before the clamp, because std::clamp hands NaN back unchanged.
    // Infinity also takes the fallback rather than the nearest limit: an infinite gap becomes
    // 0.25, while a gap of 5 becomes 2.
    const auto clampFinite = [](double value, double fallback, double low, double high) {
        return std::clamp(std::isfinite(value) ? value : fallback, low, high);
    };
    LaurelSpec c = *this;
    c.style = newStyle.value_or(style);
    c.leafPairs = std::clamp(newLeafPairs.value_or(leafPairs), 3, 12);
    c.curve = clampFinite(newCurve.value_or(curve), 0.55, 0, 1);
    c.gap = clampFinite(newGap.value_or(gap), 0.25, 0, 2);
    c.heightScale = clampFinite(newHeightScale.value_or(heightScale), 1.25, 0.6, 2.5);
    c.tilt = clampFinite(newTilt.value_or(tilt), 0, -45, 45);
    c.color = newColor.value_or(color);
    return c;
}

size_t LaurelSpec::hash() const {
    size_t h = hashCombine(static_cast<size_t>(style), static_cast<size_t>(leafPairs));
    for (double v : {curve, gap, heightScale, tilt}) h = hashCombine(h, hashDouble(v));
    return hashCombine(h, color);
}

Json LaurelSpec::toJson() const {
    Json json = Json::object();
    json["style"] = std::string(kLaurelStyles[static_cast<size_t>(style)]);
    json["leafPairs"] = leafPairs;
    json["curve"] = jsonDouble(curve);
    json["gap"] = jsonDouble(gap);
    json["heightScale"] = jsonDouble(heightScale);
    // Written only when the wreath leans; the reader takes a missing tilt as 0, so the round trip
    // holds.
    if (tilt != 0) json["tilt"] = jsonDouble(tilt);
    json["color"] = color;
    return json;
}

// An object is enough to give a wreath: an empty one yields the defaults. Everything passes
// through copyWith, so the ranges are enforced in one place. A stored leafPairs of 6.5 rounds to
// 7, and 40 ends as 12.
std::optional<LaurelSpec> LaurelSpec::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const LaurelSpec defaults;
    // Rounded half away from zero, kept within int before the range clamp.
    const std::optional<double> pairs = number(json, "leafPairs");
    const int leafPairs = pairs ? static_cast<int>(std::clamp(std::round(*pairs), -1e6, 1e6)) : 7;
    return defaults.copyWith(byName<LaurelStyle>(kLaurelStyles, find(json, "style")).value_or(LaurelStyle::classic),
                             leafPairs, number(json, "curve").value_or(0.55), number(json, "gap").value_or(0.25),
                             number(json, "heightScale").value_or(1.25), number(json, "tilt").value_or(0),
                             argb(json, "color").value_or(0xFF3A3A3Au));
}

size_t SkyAssetRef::hash() const {
    size_t h = hashCombine(static_cast<size_t>(kind), hashText(id));
    h = hashCombine(h, hashText(location));
    h = hashCombine(h, hashText(sha256));
    h = hashCombine(h, byteCount ? std::hash<int64_t>{}(*byteCount) : 19);
    h = hashCombine(h, hashText(attributionName));
    return hashCombine(h, hashText(attributionUrl));
}

Json SkyAssetRef::toJson() const {
    Json json = Json::object();
    json["kind"] = std::string(kSkyKinds[static_cast<size_t>(kind)]);
    json["id"] = id;
    json["location"] = location;
    if (sha256) json["sha256"] = *sha256;
    if (byteCount) json["byteCount"] = *byteCount;
    if (attributionName) json["attributionName"] = *attributionName;
    if (attributionUrl) json["attributionUrl"] = *attributionUrl;
    return json;
}

// An unknown kind rejects the whole reference, since no fallback source is chosen for it. A
// missing id becomes an empty string, and the remaining fields stay unset when absent.
std::optional<SkyAssetRef> SkyAssetRef::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const std::optional<SkySourceKind> kind = byName<SkySourceKind>(kSkyKinds, find(json, "kind"));
    std::optional<std::string> location = text(json, "location");
    if (!kind || !location) return std::nullopt;
    return SkyAssetRef{*kind,
                       text(json, "id").value_or(""),
                       std::move(*location),
                       text(json, "sha256"),
                       truncated(json, "byteCount"),
                       text(json, "attributionName"),
                       text(json, "attributionUrl")};
}

// Spelled out field by field because of the crop, so a new field has to be added here by hand or
// two differing records will compare equal.
bool SkyReplacementSpec::operator==(const SkyReplacementSpec& o) const {
    // QRectF's own == is fuzzy; crops compare exactly.
    const bool sameCrop =
        skyCrop.has_value() == o.skyCrop.has_value() &&
        (!skyCrop || (skyCrop->left() == o.skyCrop->left() && skyCrop->top() == o.skyCrop->top() &&
                      skyCrop->width() == o.skyCrop->width() && skyCrop->height() == o.skyCrop->height()));
    return skyAsset == o.skyAsset && sameCrop && skyFlipH == o.skyFlipH && shiftEdge == o.shiftEdge &&
           fadeEdge == o.fadeEdge && contractExpand == o.contractExpand && harmonizeStrength == o.harmonizeStrength &&
           skyLayerId == o.skyLayerId && foregroundLayerId == o.foregroundLayerId;
}

// Covers the same fields as the comparison. An absent crop adds nothing, while an absent asset
// starts the hash from a fixed number.
size_t SkyReplacementSpec::hash() const {
    size_t h = skyAsset ? skyAsset->hash() : 23;
    if (skyCrop)
        for (double v : {skyCrop->left(), skyCrop->top(), skyCrop->width(), skyCrop->height()})
            h = hashCombine(h, hashDouble(v));
    h = hashCombine(h, skyFlipH ? 1 : 0);
    for (double v : {shiftEdge, fadeEdge, harmonizeStrength}) h = hashCombine(h, hashDouble(v));
    h = hashCombine(h, std::hash<int64_t>{}(contractExpand));
    return hashCombine(hashCombine(h, hashText(skyLayerId)), hashText(foregroundLayerId));
}

Json SkyReplacementSpec::toJson() const {
    Json json = Json::object();
    if (skyAsset) json["skyAsset"] = skyAsset->toJson();
    if (skyCrop)
        json["skyCrop"] = Json::array({jsonDouble(skyCrop->left()), jsonDouble(skyCrop->top()),
                                       jsonDouble(skyCrop->width()), jsonDouble(skyCrop->height())});
    // Each test repeats the value the reader assumes for a missing key: false, 0, 2, 0 and 0.5. A
    // fadeEdge of 2 is not written and reads back as 2; changing that default on one side would
    // alter stored records.
    if (skyFlipH) json["skyFlipH"] = true;
    if (shiftEdge != 0) json["shiftEdge"] = jsonDouble(shiftEdge);
    if (fadeEdge != 2) json["fadeEdge"] = jsonDouble(fadeEdge);
    if (contractExpand != 0) json["contractExpand"] = contractExpand;
    if (harmonizeStrength != 0.5) json["harmonizeStrength"] = jsonDouble(harmonizeStrength);
    json["skyLayerId"] = skyLayerId;
    json["foregroundLayerId"] = foregroundLayerId;
    return json;
}

// Both layer ids must be present and non-empty, or there is no record. Trouble in the crop, the
// asset or a number costs only that field.
std::optional<SkyReplacementSpec> SkyReplacementSpec::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    std::optional<std::string> sky = text(json, "skyLayerId");
    std::optional<std::string> foreground = text(json, "foregroundLayerId");
    if (!sky || sky->empty() || !foreground || foreground->empty()) return std::nullopt;
    SkyReplacementSpec spec;
    spec.skyLayerId = std::move(*sky);
    spec.foregroundLayerId = std::move(*foreground);
    if (const Json* crop = find(json, "skyCrop"); crop != nullptr && crop->is_array() && crop->size() == 4) {
        double v[4];
        bool usable = true;
        for (size_t i = 0; i < 4; ++i) {
            const std::optional<double> n = finiteNumber((*crop)[i]);
            usable = usable && n.has_value();
            // The 0 merely fills the slot; usable is already false then, and the crop is dropped.
            v[i] = n.value_or(0);
        }
        // The size must be positive, but the position is free: [-5, 0, 10, 10] is kept and [0, 0,
        // 0, 10] is dropped.
        if (usable && v[2] > 0 && v[3] > 0) spec.skyCrop = QRectF(v[0], v[1], v[2], v[3]);
    }
    if (const Json* asset = find(json, "skyAsset")) spec.skyAsset = SkyAssetRef::fromJson(*asset);
    const Json* flip = find(json, "skyFlipH");
    // Only a JSON true counts; 1 or "true" reads as not flipped.
    spec.skyFlipH = flip != nullptr && flip->is_boolean() && flip->get<bool>();
    spec.shiftEdge = number(json, "shiftEdge").value_or(0);
    spec.fadeEdge = number(json, "fadeEdge").value_or(2);
    spec.harmonizeStrength = number(json, "harmonizeStrength").value_or(0.5);
    spec.contractExpand = truncated(json, "contractExpand").value_or(0);
    return spec;
}

size_t MockupInfo::hash() const {
    return hashCombine(hashText(templateId), std::hash<int64_t>{}(rev));
}

Json MockupInfo::toJson() const {
    Json json = Json::object();
    json["templateId"] = templateId;
    json["rev"] = rev;
    return json;
}

// The template id is required and must not be empty. A missing rev reads as 0, and a fractional
// one such as 2.9 as 2.
std::optional<MockupInfo> MockupInfo::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    std::optional<std::string> id = text(json, "templateId");
    if (!id || id->empty()) return std::nullopt;
    return MockupInfo{std::move(*id), truncated(json, "rev").value_or(0)};
}

}  // namespace vd
