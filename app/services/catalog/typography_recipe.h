// A typography lock-up of the design catalog: a few styled lines (kicker, heading, subheading,
// body) sized against a base size, with an optional paint order and line positions. The JSON
// objects of a line (fill, stroke, shadow, effects, quad, plate) are kept as read for whatever
// applies the recipe.
#pragma once

#include "framework/values/json.h"
#include "services/catalog/recipe_common.h"
#include "services/catalog/stored_json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vd {

enum class TypeRole : uint8_t { kicker, heading, subheading, body };
enum class TextCase : uint8_t { none, upper, lower };
// By name: left, right, center, justify, start, end.
enum class RecipeTextAlign : uint8_t { left, right, center, justify, start, end };

struct TypographyLine {
    TypeRole role = TypeRole::body;
    std::string fontFamily;
    std::optional<std::string> fontId{};
    std::optional<std::string> googleFontId{};
    int64_t weight = 400;
    bool italic = false;
    double sizeRatio = 1;  // above 0, of the recipe's base size
    double tracking = 0;
    std::optional<double> lineHeight{};
    RecipeTextAlign textAlign = RecipeTextAlign::left;
    TextCase textCase = TextCase::none;
    std::string sampleText;
    std::optional<StoredJson> fill{};
    std::optional<double> fillOpacity{};  // 0 to 1
    std::optional<StoredJson> stroke{};
    std::optional<StoredJson> shadow{};
    std::vector<StoredJson> effects{};
    double rotation = 0;  // degrees, above -180 up to 180
    std::optional<double> arc{};
    std::optional<double> skew{};
    std::optional<StoredJson> quad{};
    std::optional<StoredJson> plate{};  // only on a filled, flat, one-line sample

    bool operator==(const TypographyLine& other) const = default;
    Json toJson() const;
    // None without a role, family, positive size ratio or sample text. Throws
    // std::invalid_argument for a `quad` that is neither an object nor null, which drops the
    // whole recipe.
    static std::optional<TypographyLine> fromJson(const Json& value);
};

struct LinePosition {
    double x = 0;
    double y = 0;
    bool operator==(const LinePosition& other) const = default;
};

struct TypographyRecipe {
    std::string id;
    std::string name;
    RecipeTags tags{};
    double gapFactor = 0.35;
    double baseSize = 72;                 // above 0
    std::vector<TypographyLine> lines{};  // at least one
    int64_t rev = 0;
    std::vector<std::string> regions{};
    std::vector<int> paintOrder{};              // a permutation of the line indexes, or empty
    std::vector<LinePosition> linePositions{};  // one per line, or empty

    bool operator==(const TypographyRecipe& other) const = default;
    Json toJson() const;
    static std::optional<TypographyRecipe> fromJson(const Json& row);
};

// The angle folded into the range above -180 up to 180; 0 when not finite.
double foldDegrees(double degrees);

}  // namespace vd
