/*
 * Builds the brief and keeps it within its limits, then hashes it and carries it to and from JSON.
 * Both copyWith and fromJson end in capped(), which drops repeated vibes and cuts the two texts
 * through trimToGraphemes. Changes to a limit or a rule therefore belong in capped(), not in its
 * callers.
 */
#include "services/studio/appicon_brief.h"

#include "framework/values/hash_combine.h"

#include <QString>
#include <QTextBoundaryFinder>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {

// Boundaries are offsets in UTF-16 units, the unit left() cuts in, so the cut falls between whole
// clusters. "abcd" with limit 2 stops at offset 2 and gives "ab"; with limit 9 the finder runs
// out, returns -1, and the whole trimmed text comes back. Trimming comes first so that leading
// spaces do not use up the limit.
std::string trimToGraphemes(const std::string& text, int limit) {
    const QString trimmed = QString::fromStdString(text).trimmed();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    int count = 0;
    qsizetype end = 0;
    while (count < limit) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) return trimmed.toStdString();
        end = next;
        ++count;
    }
    return trimmed.left(end).toStdString();
}

// avoid comes before name and both are strings, so swapped arguments still compile and get each
// other's limits.
AppIconBrief AppIconBrief::capped(const std::string& avoid, std::optional<AppIconCategory> category,
                                  const std::string& name, const std::vector<AppIconVibe>& vibes) {
    AppIconBrief brief;
    for (AppIconVibe vibe : vibes) {
        // Only kept vibes count towards the limit: calm, calm, bold, warm, quirky gives calm,
        // bold, warm.
        if (brief._vibes.size() == kVibeLimit) break;
        if (std::find(brief._vibes.begin(), brief._vibes.end(), vibe) == brief._vibes.end())
            brief._vibes.push_back(vibe);
    }
    brief._name = trimToGraphemes(name, kNameLimit);
    brief._avoid = trimToGraphemes(avoid, kAvoidLimit);
    brief._category = category;
    return brief;
}

AppIconBrief AppIconBrief::copyWith(std::optional<std::string> avoid, std::optional<AppIconCategory> category,
                                    std::optional<std::string> name, std::optional<std::vector<AppIconVibe>> vibes,
                                    bool clearCategory) const {
    // An empty category argument means "keep", so removing the category needs its own flag, which
    // wins over a category passed with it.
    std::optional<AppIconCategory> mergedCategory = clearCategory ? std::nullopt : (category ? category : _category);
    return capped(avoid.value_or(_avoid), mergedCategory, name.value_or(_name), vibes.value_or(_vibes));
}

size_t AppIconBrief::hash() const {
    size_t seed = std::hash<std::string>{}(_name);
    // The + 1 keeps finance, whose value is 0, apart from having no category.
    seed = hashCombine(seed, _category ? static_cast<size_t>(*_category) + 1 : 0);
    size_t vibes = _vibes.size();
    for (AppIconVibe vibe : _vibes) vibes = hashCombine(vibes, static_cast<size_t>(vibe));
    seed = hashCombine(seed, vibes);
    return hashCombine(seed, std::hash<std::string>{}(_avoid));
}

Json AppIconBrief::toJson() const {
    Json json = Json::object();
    if (!_name.empty()) json["name"] = _name;
    if (_category) json["category"] = std::string(studioEnumName(*_category));
    if (!_vibes.empty()) {
        Json vibes = Json::array();
        for (AppIconVibe vibe : _vibes) vibes.push_back(std::string(studioEnumName(vibe)));
        json["vibes"] = std::move(vibes);
    }
    if (!_avoid.empty()) json["avoid"] = _avoid;
    return json;
}

AppIconBrief AppIconBrief::fromJson(const Json& value) {
    if (!value.is_object()) return {};
    auto text = [&value](const char* key) {
        auto found = value.find(key);
        return found != value.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    std::optional<AppIconCategory> category;
    if (auto found = value.find("category"); found != value.end() && found->is_string())
        category = studioEnumFromName<AppIconCategory>(found->get_ref<const std::string&>());
    std::vector<AppIconVibe> vibes;
    if (auto found = value.find("vibes"); found != value.end() && found->is_array()) {
        // Only the first three distinct vibes survive capping, so a hostile list is not copied whole.
        for (const Json& element : *found) {
            if (!element.is_string()) continue;
            if (auto vibe = studioEnumFromName<AppIconVibe>(element.get_ref<const std::string&>())) {
                // Repeats are skipped before the limit is tested; otherwise "calm" three times
                // would end the loop and a following "bold" would be lost.
                if (std::find(vibes.begin(), vibes.end(), *vibe) != vibes.end()) continue;
                vibes.push_back(*vibe);
                if (vibes.size() == kVibeLimit) break;
            }
        }
    }
    return capped(text("avoid"), category, text("name"), vibes);
}

}  // namespace vd
