/*
 * Holds the table of built-in looks and finds an entry by its id. A lookup first swaps an older id
 * for its current one, then scans the table in order and returns a copy of the entry, whose
 * assetPath() names the picture to load.
 */
#include "engine/adjustment/lut_filter.h"

#include <algorithm>
#include <utility>

namespace vd {

// The size is fixed at 25: an extra row fails to compile, but a missing one leaves an entry with
// an empty id, which a lookup of "" would then find.
const std::array<LutFilter, 25> kLutFilters{{
    {"warm", "Warm", FilterCategory::basic},
    {"cool", "Cool", FilterCategory::basic},
    {"rosy", "Rosy", FilterCategory::basic},
    {"golden", "Golden", FilterCategory::basic},
    {"forest", "Forest", FilterCategory::basic},
    {"cinematic_teal", "Cinematic", FilterCategory::film},
    {"film_noir", "Film Noir", FilterCategory::film},
    {"warm_print", "Warm Print", FilterCategory::film},
    {"vivid_slide", "Vivid Slide", FilterCategory::film},
    {"porcelain", "Porcelain", FilterCategory::portrait},
    {"peach_glow", "Peach", FilterCategory::portrait},
    {"honey_light", "Honey", FilterCategory::portrait},
    {"appetize", "Appetize", FilterCategory::food},
    {"fresh_green", "Fresh", FilterCategory::food},
    {"melancholy", "Melancholy", FilterCategory::mood},
    {"sunset_blaze", "Sunset", FilterCategory::mood},
    {"ocean_calm", "Ocean", FilterCategory::mood},
    {"twilight", "Twilight", FilterCategory::mood},
    {"vintage", "Vintage", FilterCategory::vintage},
    {"retro_70s", "Retro 70s", FilterCategory::vintage},
    {"faded_memory", "Faded", FilterCategory::vintage},
    {"instant_film", "Instant", FilterCategory::vintage},
    {"high_contrast", "Hi-Con", FilterCategory::artistic},
    {"pastel_dream", "Pastel", FilterCategory::artistic},
    {"bw", "B&W", FilterCategory::bw},
}};

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kLutAliases{{
    {"kodak_warmth", "warm_print"},
    {"fuji_velvia", "vivid_slide"},
    {"polaroid", "instant_film"},
}};

}  // namespace

QString LutFilter::assetPath() const {
    // The id is passed with its length because a string_view need not end in a zero byte.
    return QStringLiteral("assets/luts/") + QString::fromUtf8(id.data(), static_cast<qsizetype>(id.size())) +
           QStringLiteral(".png");
}

std::optional<LutFilter> lutFilterById(std::string_view id) {
    // The loop runs on after a match, which is harmless while no current id is also listed as an
    // older one. The third alias becomes "instant_film" and the search below finds that entry.
    for (const auto& [older, current] : kLutAliases)
        if (id == older) id = current;
    const auto found =
        std::find_if(kLutFilters.begin(), kLutFilters.end(), [id](const LutFilter& f) { return f.id == id; });
    if (found == kLutFilters.end()) return std::nullopt;
    return *found;
}

}  // namespace vd
