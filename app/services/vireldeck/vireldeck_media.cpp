/*
 * Names media by their content and rewrites the places in the Showcase settings that refer to
 * them. The token functions build on one another: last segment, then extension, then digest and
 * extension. The mapping walks a fixed set of slots in a copy of the section and leaves the
 * meaning of each path to its callback.
 */
#include "services/vireldeck/vireldeck_media.h"

#include "core/utils/sha1_hex.h"

#include <nlohmann/json.hpp>

#include <regex>
#include <stdexcept>

namespace vd {
namespace {

std::string lowered(std::string text) {
    // Changes ASCII letters alone, whatever the locale.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void mapString(Json& holder, const char* key, const std::function<std::string(const std::string&)>& map) {
    const auto member = holder.find(key);
    if (member != holder.end() && member->is_string()) *member = map(member->get<std::string>());
}

}  // namespace

std::string vireldeckFileNameOf(std::string_view path) {
    // "shots/a\\b.png" gives "b.png", a path without separators gives itself, and one ending in a
    // separator gives "".
    const size_t cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string vireldeckMediaExtension(std::string_view path) {
    const std::string segment = vireldeckFileNameOf(path);
    const size_t dot = segment.rfind('.');
    // A leading dot marks a hidden file, not an extension: ".png", "photo" and "photo." all give
    // none, while "Photo.final.JPG" gives ".jpg".
    if (dot == std::string::npos || dot == 0 || dot + 1 == segment.size()) return {};
    const std::string extension = lowered(segment.substr(dot + 1));
    static const std::regex usable("^[a-z0-9]{1,10}$");
    return std::regex_match(extension, usable) ? "." + extension : std::string();
}

std::string vireldeckMediaToken(std::string_view bytes, std::string_view path) {
    return sha1Hex(bytes) + vireldeckMediaExtension(path);
}

bool isVireldeckMediaToken(std::string_view token) {
    static const std::regex shape("^[0-9a-f]{40}(\\.[a-z0-9]{1,10})?$");
    return std::regex_match(token.begin(), token.end(), shape);
}

Json mapVireldeckMedia(const Json& appIconSection, const std::function<std::string(const std::string&)>& map) {
    // The edits below go through references into this copy. A section without the expected objects
    // comes back as it was.
    Json section = appIconSection;
    if (!section.is_object()) return section;
    const auto showcase = section.find("showcase");
    if (showcase == section.end() || !showcase->is_object()) return section;
    const auto found = showcase->find("settings");
    if (found == showcase->end() || !found->is_object()) return section;
    Json& settings = *found;

    for (const char* screen : {"screen", "outerScreen"}) {
        const auto member = settings.find(screen);
        if (member != settings.end() && member->is_object()) mapString(*member, "path", map);
    }
    if (const auto icons = settings.find("decoyIcons"); icons != settings.end() && icons->is_array()) {
        Json mapped = Json::array();
        for (const Json& item : *icons) mapped.push_back(item.is_string() ? Json(map(item.get<std::string>())) : item);
        *icons = std::move(mapped);
    }
    // Here the paths are the keys, which cannot be changed in place, so the object is built anew.
    // When two keys map to the same text, the value visited last stays.
    if (const auto names = settings.find("decoyNames"); names != settings.end() && names->is_object()) {
        Json mapped = Json::object();
        for (auto item = names->begin(); item != names->end(); ++item) mapped[map(item.key())] = item.value();
        *names = std::move(mapped);
    }
    for (const char* picture : {"backdropImage", "iconImage", "wallpaperImage"}) mapString(settings, picture, map);
    return section;
}

}  // namespace vd
