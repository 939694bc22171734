#include "services/elements/element_models.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace vd {
namespace {

constexpr std::array<std::string_view, 6> kKindNames = {"image", "compound", "vector", "generator", "animated", "badge"};
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kFormats = {
    {{"png", "png"}, {"jpeg", "jpg"}, {"tessaryn", "tessaryn"}, {"json", "json"}, {"webp", "webp"}}};

// A number truncated toward zero, saturated to the 64-bit range; none for anything else.
std::optional<std::int64_t> truncated(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || !found->is_number()) return std::nullopt;
    if (found->is_number_integer()) return found->get<std::int64_t>();
    if (found->is_number_unsigned()) return static_cast<std::int64_t>(std::min<std::uint64_t>(found->get<std::uint64_t>(), INT64_MAX));
    const double value = found->get<double>();
    if (std::isnan(value)) return std::nullopt;
    if (value >= 9.2e18) return INT64_MAX;
    if (value <= -9.2e18) return INT64_MIN;
    return static_cast<std::int64_t>(std::trunc(value));
}

const std::string* textOf(const Json& json, const char* key) {
    const auto found = json.find(key);
    return found != json.end() && found->is_string() ? &found->get_ref<const std::string&>() : nullptr;
}

bool isSha256(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

std::string_view elementKindName(ElementKind kind) {
    return kKindNames[static_cast<size_t>(kind)];
}

std::optional<ElementKind> parseElementKind(std::string_view name) {
    for (size_t i = 0; i < kKindNames.size(); ++i)
        if (kKindNames[i] == name) return static_cast<ElementKind>(i);
    return std::nullopt;
}

Json ElementBlob::toJson() const {
    Json json = Json::object();
    json["url"] = url;
    json["sha256"] = sha256;
    json["bytes"] = bytes;
    return json;
}

std::optional<ElementBlob> ElementBlob::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const std::string* url = textOf(json, "url");
    const std::string* sha = textOf(json, "sha256");
    const std::optional<std::int64_t> bytes = truncated(json, "bytes");
    if (!url || !sha || !isSha256(*sha) || !bytes || *bytes <= 0) return std::nullopt;
    return ElementBlob{*url, *sha, *bytes};
}

std::string ElementAssetInfo::extension() const {
    for (const auto& [name, extension] : kFormats)
        if (name == format) return std::string(extension);
    return format;
}

Json ElementAssetInfo::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["rev"] = rev;
    json["kind"] = elementKindName(kind);
    json["name"] = name;
    Json file = asset.toJson();
    file["format"] = format;
    file["width"] = width;
    file["height"] = height;
    file["hasAlpha"] = hasAlpha;
    if (frames) file["frames"] = *frames;
    if (durationMs) file["durationMs"] = *durationMs;
    json["asset"] = std::move(file);
    return json;
}

std::optional<ElementAssetInfo> ElementAssetInfo::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const std::string* id = textOf(json, "id");
    const std::string* kindName = textOf(json, "kind");
    const std::optional<ElementKind> kind = kindName ? parseElementKind(*kindName) : std::nullopt;
    const auto file = json.find("asset");
    if (!id || !kind || file == json.end()) return std::nullopt;
    const std::optional<ElementBlob> blob = ElementBlob::fromJson(*file);
    if (!blob) return std::nullopt;
    const std::string* format = textOf(*file, "format");
    const auto width = truncated(*file, "width");
    const auto height = truncated(*file, "height");
    const bool knownFormat = format && std::any_of(kFormats.begin(), kFormats.end(),
                                                   [&](const auto& entry) { return entry.first == *format; });
    if (!knownFormat || !width || !height) return std::nullopt;
    ElementAssetInfo info;
    info.id = *id;
    info.rev = truncated(json, "rev").value_or(1);
    info.kind = *kind;
    if (const std::string* name = textOf(json, "name")) info.name = *name;
    info.asset = *blob;
    info.format = *format;
    info.width = *width;
    info.height = *height;
    const auto alpha = file->find("hasAlpha");
    info.hasAlpha = alpha != file->end() && alpha->is_boolean() && alpha->get<bool>();
    info.frames = truncated(*file, "frames");
    info.durationMs = truncated(*file, "durationMs");
    return info;
}

}  // namespace vd
