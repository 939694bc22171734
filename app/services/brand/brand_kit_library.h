// The user's brand kits in their order and the active one, as "brand/library.json" in the data
// folder keeps them (version 2). A version-1 file held one bare kit; reading it upgrades it to a
// library of that kit, named "My Brand" and active.
#pragma once

#include "framework/values/json.h"
#include "services/brand/brand_kit.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd {

struct BrandKitLibrary {
    std::vector<BrandKit> kits{};
    std::optional<std::string> activeId{};  // may name no kit

    bool operator==(const BrandKitLibrary& other) const = default;
    bool isNotEmpty() const { return !kits.empty(); }

    // {"version": 2, "kits": [...], "activeId"} (activeId when set).
    Json toJson() const;
    // The library and whether the value was a version-1 single kit. Kits without an id get a
    // fresh one. Throws BrandFormatError for a member of the wrong kind anywhere.
    static std::pair<BrandKitLibrary, bool> fromJson(const Json& value);
    // "brand_" and a generated identifier.
    static std::string newId();
};

}  // namespace vd
