#include "services/text_combos/user_text_style_library.h"

#include "services/catalog/catalog_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

namespace vd {

UserTextStyleLibrary& UserTextStyleLibrary::instance() {
    static UserTextStyleLibrary library;
    return library;
}

UserTextStyleLibrary::UserTextStyleLibrary() : StoredLibrary(JsonFileStore("text_styles", "library.json")) {}

std::vector<TextStylePreset> UserTextStyleLibrary::parse(const Json& library) {
    std::vector<TextStylePreset> presets;
    for (const Json* element : catalogMapList(catalogMember(library, "styles"))) {
        std::optional<TextStylePreset> preset = TextStylePreset::fromJson(*element);
        if (!preset) continue;
        const bool seen = std::any_of(presets.begin(), presets.end(),
                                      [&](const TextStylePreset& held) { return held.id == preset->id; });
        if (!seen) presets.push_back(std::move(*preset));
    }
    return presets;
}

}  // namespace vd
