/*
 * Plain functions that turn Showcase settings, catalog entries and online records into new values,
 * keeping no state between calls. The edits take the settings by value, change one field and hand
 * the copy to ShowcaseInspectorBuild::lit, so the caller's settings stay untouched until it stores
 * the result. The name and key colour lookups share one order: a prepared online record first,
 * then the catalog entry, then a fallback built from the id or a fixed colour.
 */
#include "ui/showcase/scene_tab/showcase_scene_settings.h"

#include "services/polyhaven/stores/showcase_polyhaven_env_id.h"
#include "services/showcase/scene/showcase_lights.h"
#include "ui/showcase/inspector/showcase_inspector_build.h"
#include "ui/showcase/inspector/showcase_podium_props_rows.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

// The result points into records, so it is valid only while that vector lives unchanged. Null
// means either that the id is not an online one or that its asset has no record.
const ShowcasePolyHavenEnvRecord* recordFor(const std::string& environmentId,
                                            const std::vector<ShowcasePolyHavenEnvRecord>& records) {
    if (!isShowcasePolyHavenEnv(environmentId)) return nullptr;
    const std::string assetId = showcasePolyHavenAssetIdOf(environmentId);
    for (const ShowcasePolyHavenEnvRecord& record : records)
        if (record.assetId == assetId) return &record;
    return nullptr;
}

// Clamping comes before scaling so that a value above 1 cannot spill into the neighbouring colour
// byte: 1.2 gives 255, and 0.5 gives 127.5, rounded to 128.
uint32_t channel(double value) {
    return static_cast<uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

}  // namespace

ShowcaseSpotLight showcaseDefaultSpot(bool rim) {
    ShowcaseSpotLight light;
    light.yawDeg = rim ? 180 : -70;
    light.elevationDeg = rim ? 20 : 10;
    light.distanceM = 1.5;
    light.intensity = 400000;
    light.coneDeg = 30;
    light.color = 0xFFFFFFFFu;
    return light;
}

// The conditional picks the member itself, not a copy, so an empty light clears that slot and the
// other spot keeps its value.
ShowcaseSettings showcasePutSpot(ShowcaseSettings settings, const std::optional<ShowcaseSpotLight>& light, bool rim) {
    (rim ? settings.rimLight : settings.fillLight) = light;
    return ShowcaseInspectorBuild::lit(std::move(settings));
}

// Presence decides, not the value: a softness of 0 is written, while an empty optional keeps the
// old one.
ShowcaseLightSetting showcaseLightWith(const ShowcaseLightSetting& light, std::optional<double> yawDeg,
                                       std::optional<double> elevationDeg, std::optional<double> intensity,
                                       std::optional<double> softness, std::optional<uint32_t> color) {
    ShowcaseLightSetting next = light;
    if (yawDeg) next.yawDeg = *yawDeg;
    if (elevationDeg) next.elevationDeg = *elevationDeg;
    if (intensity) next.intensity = *intensity;
    if (softness) next.softness = *softness;
    if (color) next.color = *color;
    return next;
}

ShowcaseLightSetting showcaseCustomKeyLight(const ShowcaseSettings& settings,
                                            const std::optional<ShowcaseCatalogEntry>& environment) {
    // A light already set is returned as it stands; the elevation limit below applies only to one
    // derived from a key light.
    if (settings.light) return *settings.light;
    const ShowcaseKeyLight key =
        environment && environment->keyLight ? *environment->keyLight : ShowcaseKeyLight::fallback();
    ShowcaseLightSetting light = showcaseLightSettingFrom(key);
    // A derived light starts between 5 and 90 degrees up, so a key light at 2 degrees, or below
    // the horizon, starts at 5.
    light.elevationDeg = std::clamp(light.elevationDeg, 5.0, 90.0);
    return light;
}

ShowcaseSettings showcasePutKeyLight(ShowcaseSettings settings, const std::optional<ShowcaseLightSetting>& light) {
    settings.light = light;
    return ShowcaseInspectorBuild::lit(std::move(settings));
}

double showcaseAmbientPercent(const ShowcaseSettings& settings) {
    // A stored share of 0 counts as set and gives 0 %, even beside a custom key light; the
    // defaults apply only when envFill is empty.
    const double share = settings.envFill ? *settings.envFill : (settings.light ? 0.4 : 1.0);
    return share * 100;
}

ShowcaseSettings showcaseStoreGrade(ShowcaseSettings settings, const ShowcaseGrade& grade) {
    if (grade.isNeutral())
        settings.grade.reset();
    else
        settings.grade = grade;
    return ShowcaseInspectorBuild::lit(std::move(settings));
}

QString showcaseEnvironmentName(const std::optional<ShowcaseCatalogEntry>& entry, const std::string& environmentId,
                                const std::vector<ShowcasePolyHavenEnvRecord>& records) {
    if (const ShowcasePolyHavenEnvRecord* record = recordFor(environmentId, records))
        return QString::fromStdString(record->name);
    if (entry) return showcaseEntryLabel(*entry);
    // Anything else a file or a tool left there, shown as it is (short or empty ids included).
    if (isShowcasePolyHavenEnv(environmentId)) return QString::fromStdString(showcasePolyHavenAssetIdOf(environmentId));
    return QString::fromStdString(environmentId);
}

uint32_t showcaseEnvironmentKeyColor(const std::optional<ShowcaseCatalogEntry>& entry, const std::string& environmentId,
                                     const std::vector<ShowcasePolyHavenEnvRecord>& records) {
    if (const ShowcasePolyHavenEnvRecord* record = recordFor(environmentId, records)) {
        const auto& c = record->keyColor;
        // Packed as opaque ARGB with red in the high colour byte: 1, 0.5, 0 becomes 0xFFFF8000.
        return 0xFF000000u | (channel(c[0]) << 16) | (channel(c[1]) << 8) | channel(c[2]);
    }
    if (entry && entry->keyLight) return entry->keyLight->color;
    return 0xFFE8E2D6u;
}

std::optional<std::string> showcaseEnvironmentAssetId(const std::optional<ShowcaseCatalogEntry>& entry,
                                                      const std::string& environmentId) {
    // An online id is settled here and never falls through to the catalog entry; one with an empty
    // asset part yields none.
    if (isShowcasePolyHavenEnv(environmentId)) {
        std::string id = showcasePolyHavenAssetIdOf(environmentId);
        if (!id.empty()) return id;
        return std::nullopt;
    }
    // An empty source string counts as no source, so a caller that gets a value never gets an
    // empty one.
    if (entry && entry->source && !entry->source->empty()) return entry->source;
    return std::nullopt;
}

std::vector<ShowcaseEnvironmentOption> showcaseEnvironmentOptions(
    const std::vector<ShowcaseCatalogEntry>& catalog, const std::vector<ShowcasePolyHavenEnvRecord>& records,
    const std::string& environmentId) {
    std::vector<ShowcaseEnvironmentOption> options;
    for (const ShowcaseCatalogEntry& entry : catalog)
        if (entry.kind == ShowcaseAssetKind::environment) options.push_back({entry.id, showcaseEntryLabel(entry)});
    bool listed = false;
    // Records carry bare asset ids, so each is turned into a full environment id before it is
    // compared or offered as an option's value.
    for (const ShowcasePolyHavenEnvRecord& record : records) {
        const std::string id = showcasePolyHavenEnvId(record.assetId);
        listed = listed || id == environmentId;
        options.push_back({id, QString::fromStdString(record.name)});
    }
    // Keeps the current online environment in the list while it has no record, and listed prevents
    // a second option for it once it has one.
    if (isShowcasePolyHavenEnv(environmentId) && !listed)
        options.push_back({environmentId, QString::fromStdString(showcasePolyHavenAssetIdOf(environmentId))});
    return options;
}

}  // namespace vd
