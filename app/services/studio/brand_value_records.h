// The records a brand identity is made of, each with the JSON object the brand archive stores.
#pragma once

#include "core/geometry/vector_path.h"
#include "framework/values/json.h"

#include <nlohmann/json.hpp>  // Json members need the complete type
#include "services/studio/style_font_role.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// Equality here, as in the other records, is exact on doubles: 0.1 + 0.2 differs from 0.3, and a
// NaN member makes a record unequal even to its own copy.
struct BrandSize {
    double w = 0.0;
    double h = 0.0;
    bool operator==(const BrandSize& other) const = default;
    Json toJson() const;  // {"w", "h"}
};

// Stored by position without keys, so reordering the four numbers would change their meaning in
// saved files.
struct BrandRect {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    bool operator==(const BrandRect& other) const = default;
    Json toJson() const;  // [left, top, width, height]
};

struct BrandBriefFacts {
    std::string description;
    std::string industry;
    std::string audience;
    std::string personality;
    bool operator==(const BrandBriefFacts& other) const = default;
    // The four texts and "tagline", always empty: the record keeps no tagline.
    Json toJson() const;
};

struct BrandLogoOption {
    std::string id;
    std::string prompt;
    int width = 0;
    int height = 0;
    // Stored as the plain integer; no unit is attached to it in the JSON.
    int64_t createdAt = 0;
    bool operator==(const BrandLogoOption& other) const = default;
    Json toJson() const;
};

struct BrandColorGroup {
    std::string id;
    std::string name;
    std::vector<uint32_t> colors{};  // ARGB
    bool operator==(const BrandColorGroup& other) const = default;
    // Colours as "#RRGGBB", upper case, alpha dropped.
    Json toJson() const;
};

// One filled area in a single colour: an outer path and the paths cut out of it. Marks and
// wordmark glyphs share this type, so a change to its JSON reaches both.
struct BrandMarkRegion {
    uint32_t color = 0;  // ARGB
    VectorPath outer{};
    std::vector<VectorPath> holes{};
    bool operator==(const BrandMarkRegion& other) const = default;
    Json toJson() const;  // "holes" only when there are any
};

// Figures stored next to a vector mark. The first three are whole counts, the others doubles that
// are written through jsonDouble. Since the report is part of BrandVectorMark, a differing figure
// makes two marks unequal.
struct BrandVectorReport {
    int regions = 0;
    int anchors = 0;
    int colours = 0;
    double silhouette = 0.0;
    double colourError = 0.0;
    double legibility16 = 0.0;
    double fragments = 0.0;
    double overshoot = 0.0;
    bool operator==(const BrandVectorReport& other) const = default;
    Json toJson() const;
};

struct BrandVectorMark {
    double width = 0.0;
    double height = 0.0;
    std::vector<BrandMarkRegion> regions{};
    // Refers to an option by its id text only; nothing in this type checks that such an option
    // exists.
    std::string sourceOptionId;
    BrandVectorReport report{};
    bool operator==(const BrandVectorMark& other) const = default;
    Json toJson() const;
};

struct BrandSystemInputs {
    std::string optionId;
    std::string name;
    // Unset means no "font" key at all, which differs from a default-constructed role that is set.
    std::optional<StyleFontRole> font{};
    bool operator==(const BrandSystemInputs& other) const = default;
    Json toJson() const;
};

// Text with its glyphs already held as regions, so the shapes are stored beside the font role and
// not only derived from it.
struct BrandWordmark {
    std::string text;
    StyleFontRole font{};
    std::string licence;
    std::vector<BrandMarkRegion> glyphs{};
    BrandSize viewBox{};
    double capHeight = 0.0;
    double baseline = 0.0;
    bool operator==(const BrandWordmark& other) const = default;
    Json toJson() const;
};

struct BrandLockupGeometry {
    BrandSize viewBox{};
    BrandRect markRect{};
    // Empty for a lockup that has no word rectangle; the "wordRect" key is then left out.
    std::optional<BrandRect> wordRect{};
    double clearSpace = 0.0;
    double minScreenPx = 0.0;
    double minPrintMm = 0.0;
    double minPrintReversedMm = 0.0;
    bool operator==(const BrandLockupGeometry& other) const = default;
    Json toJson() const;
};

// The order counts twice: the values index the name table in brandLockupName, and they sort the
// lockups map and so the order in which lockups are written.
enum class BrandLockup { horizontal, stacked, markOnly, wordmarkOnly };
std::string_view brandLockupName(BrandLockup lockup);

struct BrandLogoSystem {
    BrandSystemInputs inputs{};
    std::vector<BrandMarkRegion> monoMark{};
    BrandSize monoViewBox{};
    double monoDetailLoss = 0.0;
    std::optional<BrandWordmark> wordmark{};
    // Independent of `wordmark`: the type itself does not keep the two from being set together.
    std::optional<Json> wordmarkRefused{};  // the refusal, copied as it came
    // At most one geometry per lockup; a lockup may be missing.
    std::map<BrandLockup, BrandLockupGeometry> lockups{};
    // Written only when true, so a missing key stands for false.
    bool packageExported = false;
    bool operator==(const BrandLogoSystem& other) const = default;
    Json toJson() const;
};

}  // namespace vd
