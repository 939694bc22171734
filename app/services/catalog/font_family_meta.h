// A font family of the design catalog's fonts section: its family name as the text engine knows
// it, where its files come from, its faces and the tags pickers use.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vd {

// Written and read by name, in this order.
enum class FontProvider : uint8_t { vendored, google, fontshare, fontsource };
enum class FontCategory : uint8_t { sans, serif, display, script, handwriting, mono, unknown };
enum class FontRole : uint8_t { headline, body, accent, logo, code };
// `templates` is written "template" (a keyword here).
enum class FontSet : uint8_t { templates, brand, combo, appicon, wordmark, shelf, kit };
enum class FontStyleAxis : uint8_t { normal, italic };

struct FontFaceMeta {
    int64_t weight = 400;
    FontStyleAxis style = FontStyleAxis::normal;

    bool operator==(const FontFaceMeta& other) const = default;
    size_t hash() const;
    // "700/italic"
    std::string text() const;
    // `weight`, and `style` only when italic.
    Json toJson() const;
    // None for a weight that is missing, zero or negative, or a style other than normal/italic.
    static std::optional<FontFaceMeta> fromJson(const Json& value);
};

struct FontFamilyMeta {
    std::string id;
    std::string family;
    std::string label;
    FontProvider provider = FontProvider::vendored;
    std::optional<std::string> googleFontId{};
    FontCategory category = FontCategory::unknown;
    std::vector<std::string> moods{};
    std::optional<std::string> moodLine{};
    std::vector<FontRole> roles{};
    bool vietnamese = false;
    std::vector<FontFaceMeta> faces{};  // at least one, distinct, by weight then normal before italic
    bool explicitFaces = false;         // the row gave a non-empty `faces`: it is written back
    std::optional<std::string> license{};
    std::vector<FontSet> sets{};  // distinct, in first-seen order
    std::vector<std::string> pairsWith{};
    std::vector<std::string> useCases{};
    std::vector<std::string> avoidFor{};
    std::vector<int64_t> stockWeights{};
    int64_t rev = 0;

    bool operator==(const FontFamilyMeta& other) const = default;

    // The distinct weights of the faces, ascending.
    std::vector<int64_t> weights() const;

    Json toJson() const;
    // The fonts section's row reader: none without an id, a family or any usable face.
    static std::optional<FontFamilyMeta> fromJson(const Json& row);
};

const char* fontProviderName(FontProvider provider);
const char* fontCategoryName(FontCategory category);

}  // namespace vd
