/*
 * Copies, hashes and stores the prop settings. Changes arrive as a set of optionals plus clear
 * flags, and JSON arrives with gaps or odd values; both paths bring the count into 0..12. Writing
 * leaves out members at their default and reading puts the same defaults back, so the two
 * functions must change together.
 */
#include "services/showcase/timeline/showcase_props.h"

#include "services/showcase/timeline/showcase_hash.h"
#include "services/showcase/timeline/showcase_json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace vd {
namespace {

// An empty `given` means "no change", so it cannot also mean "remove"; the separate flag carries
// that request.
template <typename T>
std::optional<T> cleared(bool clear, const std::optional<T>& given, const std::optional<T>& old) {
    if (clear) return std::nullopt;
    return given ? given : old;
}

size_t hashArgb(uint32_t argb) {
    return std::hash<uint32_t>{}(argb);
}

}  // namespace

ShowcaseProps ShowcaseProps::copyWith(const ShowcasePropsChange& change) const {
    ShowcaseProps result = *this;
    if (change.families) result.families = *change.families;
    if (change.assetIds) result.assetIds = *change.assetIds;
    // The kept count is clamped as well, since the field is public and may hold anything: a stored
    // 15 becomes 12 even when the change says nothing about the count.
    result.count = std::clamp<int64_t>(change.count.value_or(count), 0, 12);
    result.seed = change.seed.value_or(seed);
    result.floating = change.floating.value_or(floating);
    result.colour = change.colour.value_or(colour);
    // The tint has no clear flag, so through this method it can be replaced but not removed.
    result.tint = change.tint ? change.tint : tint;
    result.presetId = cleared(change.clearPreset, change.presetId, presetId);
    result.podium = cleared(change.clearPodium, change.podium, podium);
    result.podiumFinish = cleared(change.clearPodiumFinish, change.podiumFinish, podiumFinish);
    result.podiumTint = cleared(change.clearPodiumTint, change.podiumTint, podiumTint);
    return result;
}

size_t ShowcaseProps::hash() const {
    // std::set iterates in the enumeration's order, the fixed order of the families.
    size_t h = families.size();
    for (const ShowcasePropFamily family : families) h = hashCombine(h, static_cast<size_t>(family));
    // The identifiers are hashed in list order, which matches equality: the same ones in another
    // order are different props.
    for (const std::string& id : assetIds) h = hashCombine(h, showcaseHashText(id));
    h = hashCombine(h, std::hash<int64_t>{}(count));
    h = hashCombine(h, std::hash<int64_t>{}(seed));
    h = hashCombine(h, floating ? 1 : 0);
    h = hashCombine(h, static_cast<size_t>(colour));
    h = hashCombine(h, showcaseHashOptional(tint, hashArgb));
    h = hashCombine(h, showcaseHashOptional(presetId, showcaseHashText));
    h = hashCombine(h, showcaseHashOptional(podium, showcaseHashText));
    h = hashCombine(h, showcaseHashOptional(podiumFinish, showcaseHashText));
    return hashCombine(h, showcaseHashOptional(podiumTint, hashArgb));
}

Json ShowcaseProps::toJson() const {
    Json names = Json::array();
    for (const ShowcasePropFamily family : families) names.push_back(std::string(showcaseEnumName(family)));
    // These three are written even at their defaults; the members below appear only when they
    // differ from what fromJson assumes.
    Json json{{"families", std::move(names)}, {"count", count}, {"seed", seed}};
    if (floating) json["float"] = true;
    if (colour != ShowcasePropColour::mixed) json["colour"] = std::string(showcaseEnumName(colour));
    if (tint) json["tint"] = *tint;
    if (presetId) json["preset"] = *presetId;
    if (!assetIds.empty()) json["assets"] = assetIds;
    if (podium) json["podium"] = *podium;
    if (podiumFinish) json["podiumFinish"] = *podiumFinish;
    if (podiumTint) json["podiumTint"] = *podiumTint;
    return json;
}

std::optional<ShowcaseProps> ShowcaseProps::fromJson(const Json& value) {
    using namespace showcase_json;
    if (!value.is_object()) return std::nullopt;
    ShowcaseProps props;
    if (const Json* list = member(value, "families"); list && list->is_array()) {
        for (const Json& item : *list) {
            // Entries that are not text, or name no known family, are skipped and the rest of the
            // list still counts. A repeated name collapses in the set.
            if (!item.is_string()) continue;
            if (const auto family = showcaseEnumFromName<ShowcasePropFamily>(item.get_ref<const std::string&>()))
                props.families.insert(*family);
        }
    }
    // A missing count becomes 6, and one out of range is pulled in: 20 gives 12 and -3 gives 0.
    props.count = std::clamp<int64_t>(roundedInteger(member(value, "count")).value_or(6), 0, 12);
    props.seed = roundedInteger(member(value, "seed")).value_or(1);
    const Json* floatMember = member(value, "float");
    // Only a JSON true turns this on; a number such as 1 leaves it off.
    props.floating = floatMember && floatMember->is_boolean() && floatMember->get<bool>();
    // An absent colour compares unequal to "single", so it falls to mixed along with unknown
    // names.
    props.colour = text(member(value, "colour")) == "single" ? ShowcasePropColour::single : ShowcasePropColour::mixed;
    props.tint = argb(member(value, "tint"));
    props.presetId = nonEmptyText(member(value, "preset"));
    if (const Json* list = member(value, "assets"); list && list->is_array()) {
        for (const Json& item : *list) {
            // Unlike families, repeated identifiers are kept, and both their number and order
            // matter to hasSplitBasalt and equality.
            if (item.is_string() && !item.get_ref<const std::string&>().empty())
                props.assetIds.push_back(item.get<std::string>());
        }
    }
    props.podium = nonEmptyText(member(value, "podium"));
    props.podiumFinish = nonEmptyText(member(value, "podiumFinish"));
    props.podiumTint = argb(member(value, "podiumTint"));
    return props;
}

}  // namespace vd
