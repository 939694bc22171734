// Which font families a project uses and where each can be had, as the manifest's "fontDeps"
// records them, and the faces (weight and style) each family is drawn with.
#pragma once

#include "framework/values/json.h"
#include "layers/base/editor_layer.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd {

struct FontDependency {
    std::string family;
    std::optional<std::string> id{};
    std::string source = "system";  // "bundled", "catalog" or "system"
    std::vector<std::string> faces{};

    bool operator==(const FontDependency&) const = default;

    // "family", "id" when set, "source", "faces" when not empty.
    Json toJson() const;
    // None without a non-empty family; throws std::invalid_argument for a mistyped member.
    static std::optional<FontDependency> fromJson(const Json& json);
};

// Family -> face keys, both in the order of first use.
using FontFaceUsage = std::vector<std::pair<std::string, std::vector<std::string>>>;

struct ExtraFontFamily {
    std::string family;
    int weight = 400;
    bool italic = false;
};

FontFaceUsage collectFontFaceUsage(const std::vector<LayerPtr>& layers, const std::optional<ExtraFontFamily>& extra);

struct InstalledFontAnswer {
    std::vector<std::string> faceKeys;
    std::string id;
};
using InstalledFontResolver = std::function<std::optional<InstalledFontAnswer>(const std::string& family)>;

// One record per family in code-unit order: bundled, else installed, else from the catalog's
// shelf, else system.
std::vector<FontDependency> collectFontDependencies(const std::vector<LayerPtr>& layers,
                                                    const InstalledFontResolver& resolveInstalled,
                                                    const std::optional<std::string>& extraFamily);

// Not an array: none. A stored "system" record of a family this application ships reads
// "bundled". Throws std::invalid_argument for a mistyped member.
std::vector<FontDependency> parseFontDependencies(const Json& value);

// The design catalog lists the family as shipped with the application; false before it loads.
bool isBundledFamily(const std::string& family);
// The identifier under which the catalog's shelf supplies the family; none before it loads.
std::optional<std::string> shelfCatalogIdOf(const std::string& family);

}  // namespace vd
