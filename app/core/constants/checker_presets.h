// The five colour schemes of the transparency checkerboard behind an app icon.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

struct CheckerPreset {
    std::string id;
    std::string label;
    uint32_t lightCell = 0;
    uint32_t darkCell = 0;

    bool operator==(const CheckerPreset& other) const = default;
    size_t hash() const;
};

class CheckerPresets {
  public:
    static const std::vector<CheckerPreset>& all();
    // The preset whose id is exactly `id`; the "dark" preset for any other text.
    static const CheckerPreset& byId(std::string_view id);
};

}  // namespace vd
