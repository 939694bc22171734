/*
 * Holds the checkerboard colour schemes in one list built on first use and looks them up by id.
 * Both functions return references into that list, which stay valid until the process ends.
 */
#include "core/constants/checker_presets.h"

#include "framework/values/hash_combine.h"

#include <functional>

namespace vd {

size_t CheckerPreset::hash() const {
    size_t h = hashCombine(std::hash<std::string>{}(id), std::hash<std::string>{}(label));
    return hashCombine(hashCombine(h, lightCell), darkCell);
}

const std::vector<CheckerPreset>& CheckerPresets::all() {
    static const std::vector<CheckerPreset> presets = {
        {"dark", "Dark", 0xFF1A1A21u, 0xFF121217u},         {"light", "Light", 0xFFF5F5F5u, 0xFFE8E8E8u},
        {"gray", "Neutral Gray", 0xFFCCCCCCu, 0xFF999999u}, {"mocha", "Mocha", 0xFF5C4B4Bu, 0xFF3E2F2Fu},
        {"mauve", "Mauve", 0xFF4D3D6Bu, 0xFF3A2E52u},
    };
    return presets;
}

// The comparison is case-sensitive and ignores labels, so "Mocha" yields the dark preset.
const CheckerPreset& CheckerPresets::byId(std::string_view id) {
    for (const CheckerPreset& preset : all()) {
        if (preset.id == id) return preset;
    }
    // Relies on "dark" being the first entry of the list.
    return all().front();
}

}  // namespace vd
