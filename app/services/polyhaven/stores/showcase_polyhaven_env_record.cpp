/*
 * Turns a stored environment record into the entry the renderer takes, and carries the record to
 * and from JSON. Reading is lenient: past the asset id, a member that is missing or unfit leaves
 * its default in place, so a sparse record still loads. The light's intensity, softness and packed
 * colour are not stored but worked out in entry() from the bake's values.
 */
#include "services/polyhaven/stores/showcase_polyhaven_env_record.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace vd {
namespace {

size_t hashReal(double value) {
    // 0.0 and -0.0 compare equal, so both are hashed as 0.0 to keep equal records at equal hashes.
    return std::hash<double>{}(value == 0.0 ? 0.0 : value);
}

// All or nothing: a list of another length or one item that is no finite number gives none, so a
// caller never gets a half-filled triple.
std::optional<std::array<double, 3>> triple(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_array() || it->size() != 3) return std::nullopt;
    std::array<double, 3> values{};
    for (size_t i = 0; i < 3; ++i) {
        const auto number = finiteNumber((*it)[i]);
        if (!number) return std::nullopt;
        values[i] = *number;
    }
    return values;
}

Json tripleJson(const std::array<double, 3>& values) {
    return Json::array({jsonDouble(values[0]), jsonDouble(values[1]), jsonDouble(values[2])});
}

}  // namespace

size_t ShowcasePolyHavenEnvRecord::hash() const {
    size_t seed = std::hash<std::string>{}(assetId);
    seed = hashCombine(seed, std::hash<std::string>{}(name));
    for (const double v : keyTravel) seed = hashCombine(seed, hashReal(v));
    for (const double v : keyColor) seed = hashCombine(seed, hashReal(v));
    seed = hashCombine(seed, hashReal(directional));
    seed = hashCombine(seed, std::hash<std::string>{}(author));
    return hashCombine(seed, std::hash<int64_t>{}(bake));
}

ShowcaseEnvironmentEntry ShowcasePolyHavenEnvRecord::entry() const {
    ShowcaseEnvironmentEntry entry;
    entry.catalog.id = envId();
    entry.catalog.kind = ShowcaseAssetKind::environment;
    entry.label = name;
    entry.format = "ktx";
    entry.iblIntensity = 30000;
    entry.rotation = 0;
    entry.backdropGain = 2.022;
    // A stored value may lie outside 0 to 1, so it is clamped before it drives the light. The more
    // directional the light, the stronger and sharper it gets: 0 gives intensity 25000 and
    // softness 14, 0.5 gives 47500 and 9.5, 1 gives 70000 and 5.
    const double d = std::clamp(directional, 0.0, 1.0);
    entry.keyLight.direction = {keyTravel[0], keyTravel[1], keyTravel[2]};
    entry.keyLight.intensity = 45000 * d + 25000;
    entry.keyLight.softness = 14 - 9 * d;
    // The colour is scaled so that its largest channel becomes 255, which keeps the hue and drops
    // the brightness. (2, 1, 0.5) gives 255, 128 and 64, packed as 0xFFFF8040. With no channel
    // above zero the divisor is 1, which avoids dividing by zero and gives black.
    const double largest = std::max({keyColor[0], keyColor[1], keyColor[2]});
    const double scale = largest > 0 ? largest : 1.0;
    uint32_t color = 0xFF000000u;
    for (int i = 0; i < 3; ++i) {
        const double channel = std::clamp(std::round(keyColor[i] / scale * 255.0), 0.0, 255.0);
        color |= static_cast<uint32_t>(channel) << (16 - 8 * i);
    }
    entry.keyLight.color = color;
    return entry;
}

Json ShowcasePolyHavenEnvRecord::toJson() const {
    Json json = Json::object();
    json["assetId"] = assetId;
    json["name"] = name;
    json["keyTravel"] = tripleJson(keyTravel);
    json["keyColor"] = tripleJson(keyColor);
    json["directional"] = jsonDouble(directional);
    json["author"] = author;
    json["bake"] = bake;
    return json;
}

std::optional<ShowcasePolyHavenEnvRecord> ShowcasePolyHavenEnvRecord::fromJson(const Json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto id = json.find("assetId");
    if (id == json.end() || !id->is_string()) return std::nullopt;
    ShowcasePolyHavenEnvRecord record;
    record.assetId = id->get<std::string>();
    record.name = record.assetId;
    if (const auto name = json.find("name"); name != json.end() && name->is_string())
        record.name = name->get<std::string>();
    if (const auto travel = triple(json, "keyTravel")) record.keyTravel = *travel;
    if (const auto color = triple(json, "keyColor")) record.keyColor = *color;
    if (const auto d = json.find("directional"); d != json.end())
        if (const auto number = finiteNumber(*d)) record.directional = *number;
    if (const auto author = json.find("author"); author != json.end() && author->is_string())
        record.author = author->get<std::string>();
    // A missing or non-integer value leaves 1, which the store treats as an outdated bake.
    // Unsigned numbers are capped at INT64_MAX before the cast, since a larger one would otherwise
    // turn negative.
    if (const auto bake = json.find("bake"); bake != json.end() && bake->is_number_integer())
        record.bake = bake->is_number_unsigned()
                          ? static_cast<int64_t>(std::min<uint64_t>(bake->get<uint64_t>(), INT64_MAX))
                          : bake->get<int64_t>();
    return record;
}

}  // namespace vd
