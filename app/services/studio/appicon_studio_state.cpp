/*
 * Provides the studio state's defaults, changed copies, session test and hash, and moves its
 * lasting part to and from the manifest section. Saving goes from AppIconStudioState through
 * appIconStudioMetaJson, which leaves badge, border, backdrop, brief and showcase to their own
 * toJson. Loading returns an AppIconStudioMeta, a separate type without the session members. A new
 * saved member therefore has to be added to both structs, the hash, the writer and the reader.
 */
#include "services/studio/appicon_studio_state.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "services/studio/studio_json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vd {

// Built on first call, so the header's member initialisers can rely on it even while other files'
// globals are being set up. Each state copies the list and may change its own.
const AppIconPlatforms& defaultAppIconPlatforms() {
    static const AppIconPlatforms platforms = {AppIconPlatform::ios, AppIconPlatform::macos, AppIconPlatform::android,
                                               AppIconPlatform::web};
    return platforms;
}

const AppIconExportScales& defaultAppIconExportScales() {
    static const AppIconExportScales scales = {1, 2, 3};
    return scales;
}

size_t AppIconDesignState::hash() const {
    return hashCombine(border.hash(), static_cast<size_t>(maskPreview));
}

AppIconStudioState AppIconStudioState::copyWith(std::optional<bool> newActive, std::optional<AppIconBorder> newBorder,
                                                std::optional<AppIconBrief> newBrief,
                                                std::optional<AppIconMaskKind> newMaskPreview,
                                                std::optional<ShowcaseTimeline> newShowcase, bool clearShowcase) const {
    // Starting from a full copy carries over the members that have no parameter here, such as
    // sessionId, badge and backdrop.
    AppIconStudioState next = *this;
    if (newActive) next.active = *newActive;
    if (newBorder) next.border = std::move(*newBorder);
    if (newBrief) next.brief = std::move(*newBrief);
    if (newMaskPreview) next.maskPreview = *newMaskPreview;
    // An empty newShowcase means "keep", so removal needs the flag, and the flag wins when both
    // are given.
    if (clearShowcase)
        next.showcase.reset();
    else if (newShowcase)
        next.showcase = std::move(*newShowcase);
    return next;
}

bool AppIconStudioState::isActiveOn(const std::string& id) const {
    // The identifier is tested before it is read, so an active state without a session matches no
    // id, not even an empty one.
    return active && sessionId && *sessionId == id;
}

// Follows the members operator== compares, session members included, so equal states hash alike.
// The lists are mixed in order, because vectors with the same elements in another order are
// unequal.
size_t AppIconStudioState::hash() const {
    size_t seed = std::hash<bool>{}(active);
    seed = hashCombine(seed, sessionId ? std::hash<std::string>{}(*sessionId) : 0);
    for (AppIconPlatform platform : platforms) seed = hashCombine(seed, static_cast<size_t>(platform));
    seed = hashCombine(seed, emitLegacySizes);
    seed = hashCombine(seed, static_cast<size_t>(maskPreview));
    seed = hashCombine(seed, static_cast<size_t>(activeVariant));
    seed = hashCombine(seed, hasDarkVariant);
    for (int scale : exportScales) seed = hashCombine(seed, std::hash<int>{}(scale));
    seed = hashCombine(seed, badge.hash());
    seed = hashCombine(seed, border.hash());
    seed = hashCombine(seed, backdrop.hash());
    seed = hashCombine(seed, androidThemedIcon);
    seed = hashCombine(seed, androidPlayStoreIcon);
    seed = hashCombine(seed, androidFitSafeZone);
    seed = hashCombine(seed, brief.hash());
    return hashCombine(seed, showcase ? showcase->hash() : 0);
}

Json appIconStudioMetaJson(const AppIconStudioState& state) {
    Json section = Json::object();
    Json platforms = Json::array();
    for (AppIconPlatform platform : state.platforms) platforms.push_back(std::string(studioEnumName(platform)));
    section["platforms"] = std::move(platforms);
    section["emitLegacySizes"] = state.emitLegacySizes;
    section["maskPreview"] = std::string(studioEnumName(state.maskPreview));
    section["hasDarkVariant"] = state.hasDarkVariant;
    section["activeVariant"] = std::string(studioEnumName(state.activeVariant));
    Json scales = Json::array();
    for (int scale : state.exportScales) scales.push_back(scale);
    section["exportScales"] = std::move(scales);
    section["badge"] = state.badge.toJson();
    section["border"] = state.border.toJson();
    section["backdrop"] = state.backdrop.toJson();
    section["androidThemedIcon"] = state.androidThemedIcon;
    section["androidPlayStoreIcon"] = state.androidPlayStoreIcon;
    section["androidFitSafeZone"] = state.androidFitSafeZone;
    // An empty brief and an absent showcase get no key; the reader's defaults turn the missing
    // keys back into the same values.
    if (!state.brief.isEmpty()) section["brief"] = state.brief.toJson();
    if (state.showcase) section["showcase"] = state.showcase->toJson();
    return section;
}

namespace {

template <typename T>
void addOnce(std::vector<T>& set, T value) {
    // A linear search that keeps the first position of a value, which preserves the insertion
    // order of the set.
    if (std::find(set.begin(), set.end(), value) == set.end()) set.push_back(value);
}

// The fraction dropped; values past the integer range are held at its ends.
int truncatedInteger(double number) {
    // The range is tested on the double because converting an out-of-range double to int is
    // undefined. 2.9 gives 2, -2.9 gives -2, and 1e12 gives the largest int. NaN would pass both
    // tests, so the caller must hand in a finite number.
    const double whole = std::trunc(number);
    if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(whole);
}

// A name that is absent and a name that is not in the table both end in the fallback.
template <typename Enum>
Enum enumMember(const Json& section, const char* key, Enum fallback) {
    const std::optional<std::string> name = studio_json::readOptionalString(section, key);
    if (!name) return fallback;
    return studioEnumFromName<Enum>(*name).value_or(fallback);
}

}  // namespace

AppIconStudioMeta appIconStudioMetaFromJson(const Json& section) {
    using namespace studio_json;
    // Everything below fills a local value that is returned at the end, so a throw hands the
    // caller nothing half read.
    if (!section.is_object()) throw StudioTypeError("AppIcon section: not an object");
    AppIconStudioMeta meta;

    if (const Json* list = readList(section, "platforms")) {
        AppIconPlatforms platforms;
        for (const Json& element : *list) {
            // Entries that are not strings or name no known platform are dropped, so one bad entry
            // does not cost the others. If none remain, the default platforms stay.
            if (!element.is_string()) continue;
            if (auto platform = studioEnumFromName<AppIconPlatform>(element.get_ref<const std::string&>()))
                addOnce(platforms, *platform);
        }
        if (!platforms.empty()) meta.platforms = std::move(platforms);
    }
    meta.maskPreview = enumMember(section, "maskPreview", AppIconMaskKind::squircle);
    meta.activeVariant = enumMember(section, "activeVariant", AppIconVariant::light);
    if (const Json* list = readList(section, "exportScales")) {
        AppIconExportScales scales;
        for (const Json& element : *list) {
            const std::optional<double> number = finiteNumber(element);
            if (!number) throw StudioTypeError("AppIcon section: \"exportScales\" holds a non-number");
            // Repeats are removed after truncation: 1, 1.5, 2 becomes 1, 1, 2 and is stored as 1,
            // 2.
            addOnce(scales, truncatedInteger(*number));
        }
        if (!scales.empty()) meta.exportScales = std::move(scales);
    }
    // These fallbacks repeat the initialisers in AppIconStudioMeta; keep the two equal, or a
    // section without the key will read differently from a fresh value.
    meta.emitLegacySizes = readBool(section, "emitLegacySizes", false);
    meta.hasDarkVariant = readBool(section, "hasDarkVariant", false);
    meta.androidThemedIcon = readBool(section, "androidThemedIcon", true);
    meta.androidPlayStoreIcon = readBool(section, "androidPlayStoreIcon", true);
    meta.androidFitSafeZone = readBool(section, "androidFitSafeZone", false);
    if (const Json* badge = readObject(section, "badge")) meta.badge = AppIconBadge::fromJson(*badge);
    if (const Json* border = readObject(section, "border")) meta.border = AppIconBorder::fromJson(*border);
    if (const Json* backdrop = readObject(section, "backdrop")) meta.backdrop = AppIconBackdrop::fromJson(*backdrop);
    // Passed on whatever its type, since the brief's reader turns anything but an object into the
    // empty brief instead of throwing.
    if (auto brief = section.find("brief"); brief != section.end()) meta.brief = AppIconBrief::fromJson(*brief);
    if (const Json* showcase = present(section, "showcase")) meta.showcase = ShowcaseTimeline::fromJson(*showcase);
    return meta;
}

}  // namespace vd
