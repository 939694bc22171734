// A brand kit: named brand colours, two font families, a palette and an optional logo that the
// user keeps for reuse. Colours are 32-bit ARGB integers in its JSON.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vd {

// A brand kit or library JSON with a member of the wrong kind.
class BrandFormatError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

struct BrandKit {
    std::string id{};  // "brand_" and a generated identifier for kits the library makes
    std::string name{};
    uint32_t accent = 0xFF6D5BFFu;
    uint32_t background = 0xFF1B1B26u;
    std::optional<uint32_t> surface{};
    std::string displayFont{};
    std::string bodyFont{};
    std::vector<uint32_t> palette{};
    std::optional<std::string> logoAssetId{};

    bool operator==(const BrandKit& other) const = default;
    size_t hash() const;

    // The same kit under a new id and, when given, a new name.
    BrandKit copyWith(std::string newId, std::optional<std::string> newName = std::nullopt) const;

    // `accent` and `background` always; the rest only when set or not empty.
    Json toJson() const;
    // A missing or null member takes its default; a member of the wrong kind (or a colour
    // outside 0 to 0xFFFFFFFF) throws BrandFormatError.
    static BrandKit fromJson(const Json& value);
};

}  // namespace vd
