/*
 * Converts typography recipes, each a stack of styled text lines, between catalog JSON and typed
 * values. TypographyRecipe::fromJson passes each line to TypographyLine::fromJson and leaves out
 * lines that lack a required member; a recipe with no line left is refused. The paint order and
 * line positions are read last, because they must match the number of lines kept. Writing leaves
 * out most values equal to the default that reading would supply. Angles are folded into one
 * half-open turn, so equal rotations compare equal.
 */
#include "services/catalog/typography_recipe.h"

#include "framework/values/json_number.h"
#include "services/catalog/catalog_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

// This table and the two below are indexed by the numeric value of their enums when writing and
// give that value when reading. Reordering a table or its enum alone would change the meaning of
// rows.
constexpr std::array kTypeRoleNames{"kicker", "heading", "subheading", "body"};
constexpr std::array kTextCaseNames{"none", "upper", "lower"};
constexpr std::array kAlignNames{"left", "right", "center", "justify", "start", "end"};
constexpr double kDefaultGapFactor = 0.35;

// Gives the position of an exact, case-sensitive match. An absent name and an unknown one both
// give none, so callers handle them in one branch: a line is refused for its role but keeps the
// default alignment or case.
template <size_t N>
std::optional<size_t> nameIndex(const std::array<const char*, N>& names, const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    for (size_t i = 0; i < N; ++i)
        if (*name == names[i]) return i;
    return std::nullopt;
}

// A member that isn't a JSON object counts as absent.
std::optional<StoredJson> lineObject(const Json& row, const char* key) {
    const Json& member = catalogMember(row, key);
    if (!member.is_object()) return std::nullopt;
    return StoredJson(member);
}

void putStored(Json& json, const char* key, const std::optional<StoredJson>& value) {
    if (value) json[key] = value->value();
}

// A permutation of 0..n-1 given as whole numbers, else empty.
std::vector<int> readPaintOrder(const Json& value, size_t lineCount) {
    // The length must equal the number of lines kept, not the number in the row. If one of three
    // lines was dropped, an order of three entries no longer fits and is ignored.
    if (!value.is_array() || value.size() != lineCount) return {};
    std::vector<int> order;
    for (const Json& element : value) {
        const std::optional<double> number = catalogDouble(element);
        // Tested before the cast to int, so that a fraction, a negative or an index past the last
        // line can't be cut to a valid one. With three lines, 1.0 passes while 1.5, -1 and 3 fail.
        if (!number || std::trunc(*number) != *number || *number < 0 || *number >= static_cast<double>(lineCount))
            return {};
        order.push_back(static_cast<int>(*number));
    }
    // A sorted copy shows duplicates and gaps, while the order itself is returned as given. For
    // three lines, [2,0,1] sorts to 0,1,2 and passes; [0,0,2] has 0 at index 1 and fails.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != static_cast<int>(i)) return {};
    return order;
}

// Reads one x and y pair for each kept line. A single bad pair empties the whole list, since
// positions belong to lines by index and skipping one would shift the rest.
std::vector<LinePosition> readLinePositions(const Json& value, size_t lineCount) {
    if (!value.is_array() || value.size() != lineCount) return {};
    std::vector<LinePosition> positions;
    for (const Json& element : value) {
        if (!element.is_array() || element.size() != 2) return {};
        const std::optional<double> x = catalogDouble(element[0]);
        const std::optional<double> y = catalogDouble(element[1]);
        if (!x || !y) return {};
        positions.push_back({*x, *y});
    }
    return positions;
}

}  // namespace

// Folds an angle into the range above -180 up to and including 180: 270 becomes -90, -190 becomes
// 170, and both 180 and -180 give 180.
double foldDegrees(double degrees) {
    // The remainder of an infinity is NaN, which would spread into the rotation, so such input
    // gives 0.
    if (!std::isfinite(degrees)) return 0;
    double folded = std::fmod(degrees, 360.0);
    if (folded < 0) folded += 360.0;
    // Needed for tiny negative angles: adding 360 to -1e-20 rounds to exactly 360, which must
    // become 0.
    if (folded >= 360.0) folded -= 360.0;
    return folded > 180.0 ? folded - 360.0 : folded;
}

Json TypographyLine::toJson() const {
    Json json = Json::object();
    json["role"] = kTypeRoleNames[static_cast<size_t>(role)];
    json["fontFamily"] = fontFamily;
    if (fontId) json["fontId"] = *fontId;
    if (googleFontId) json["googleFontId"] = *googleFontId;
    // Regular weight, like the other defaults tested below, is left out, because fromJson supplies
    // the same value for a missing member.
    if (weight != 400) json["weight"] = weight;
    if (italic) json["italic"] = true;
    json["sizeRatio"] = jsonDouble(sizeRatio);
    if (tracking != 0) json["tracking"] = jsonDouble(tracking);
    if (lineHeight) json["lineHeight"] = jsonDouble(*lineHeight);
    if (textAlign != RecipeTextAlign::left) json["textAlign"] = kAlignNames[static_cast<size_t>(textAlign)];
    if (textCase != TextCase::none) json["case"] = kTextCaseNames[static_cast<size_t>(textCase)];
    json["sampleText"] = sampleText;
    putStored(json, "fill", fill);
    if (fillOpacity) json["fillOpacity"] = jsonDouble(*fillOpacity);
    putStored(json, "stroke", stroke);
    putStored(json, "shadow", shadow);
    if (!effects.empty()) {
        Json list = Json::array();
        for (const StoredJson& effect : effects) list.push_back(effect.value());
        json["effects"] = std::move(list);
    }
    if (rotation != 0) json["rotation"] = jsonDouble(rotation);
    if (arc) json["arc"] = jsonDouble(*arc);
    if (skew) json["skew"] = jsonDouble(*skew);
    putStored(json, "quad", quad);
    putStored(json, "plate", plate);
    return json;
}

std::optional<TypographyLine> TypographyLine::fromJson(const Json& value) {
    const std::optional<size_t> role = nameIndex(kTypeRoleNames, catalogString(catalogMember(value, "role")));
    std::optional<std::string> family = catalogString(catalogMember(value, "fontFamily"));
    const std::optional<double> sizeRatio = catalogDouble(catalogMember(value, "sizeRatio"));
    std::optional<std::string> sample = catalogString(catalogMember(value, "sampleText"));
    // These four members are required, and a size ratio of zero or less counts as missing. The
    // recipe then goes on without this line.
    if (!role || !family || !sizeRatio || *sizeRatio <= 0 || !sample) return std::nullopt;
    TypographyLine line;
    line.role = static_cast<TypeRole>(*role);
    line.fontFamily = std::move(*family);
    line.sizeRatio = *sizeRatio;
    line.sampleText = std::move(*sample);
    line.fill = lineObject(value, "fill");
    line.stroke = lineObject(value, "stroke");
    line.shadow = lineObject(value, "shadow");
    for (const Json* effect : catalogMapList(catalogMember(value, "effects"))) line.effects.emplace_back(*effect);
    line.arc = catalogDouble(catalogMember(value, "arc"));
    line.skew = catalogDouble(catalogMember(value, "skew"));
    line.lineHeight = catalogDouble(catalogMember(value, "lineHeight"));
    line.tracking = catalogDouble(catalogMember(value, "tracking")).value_or(0);
    const Json& quad = catalogMember(value, "quad");
    // A quad of the wrong kind is an error, not an absent value. No caller here catches the
    // exception, so it also ends TypographyRecipe::fromJson and with it the whole recipe; a
    // missing or null quad is accepted.
    if (!quad.is_null() && !quad.is_object())
        throw std::invalid_argument("quad is a " + std::string(quad.type_name()) + ", not an object");
    line.quad = lineObject(value, "quad");
    // A plate is kept for a filled, undistorted line of one row of text. This has to come after
    // the fill, arc, skew, quad and sample are read. Presence is what counts, so an arc given as 0
    // also drops the plate.
    const bool flatOneLine = line.fill && !line.arc && !line.skew && !line.quad &&
                             line.sampleText.find_first_of("\r\n") == std::string::npos;
    if (flatOneLine) line.plate = lineObject(value, "plate");
    line.fontId = catalogString(catalogMember(value, "fontId"));
    line.googleFontId = catalogString(catalogMember(value, "googleFontId"));
    line.weight = catalogInt(catalogMember(value, "weight")).value_or(400);
    const Json& italic = catalogMember(value, "italic");
    line.italic = italic.is_boolean() && italic.get<bool>();
    // An unknown alignment leaves the line's default in place instead of refusing the line.
    if (const std::optional<size_t> align = nameIndex(kAlignNames, catalogString(catalogMember(value, "textAlign"))))
        line.textAlign = static_cast<RecipeTextAlign>(*align);
    if (const std::optional<size_t> textCase = nameIndex(kTextCaseNames, catalogString(catalogMember(value, "case"))))
        line.textCase = static_cast<TextCase>(*textCase);
    if (const std::optional<double> opacity = catalogDouble(catalogMember(value, "fillOpacity")))
        line.fillOpacity = std::clamp(*opacity, 0.0, 1.0);
    line.rotation = foldDegrees(catalogDouble(catalogMember(value, "rotation")).value_or(0));
    return line;
}

Json TypographyRecipe::toJson() const {
    Json json = Json::object();
    putRecipeIdentity(json, id, name);
    tags.putTagsIndustriesMoods(json);
    // Compared exactly, so a row that states 0.35 itself is written back without the member and
    // reads the same again.
    if (gapFactor != kDefaultGapFactor) json["gapFactor"] = jsonDouble(gapFactor);
    json["baseSize"] = jsonDouble(baseSize);
    Json list = Json::array();
    for (const TypographyLine& line : lines) list.push_back(line.toJson());
    json["lines"] = std::move(list);
    if (rev != 0) json["rev"] = rev;
    putNonEmpty(json, "regions", regions);
    // Empty means that the row gave no usable order, so nothing is written, as with the positions
    // below.
    if (!paintOrder.empty()) json["paintOrder"] = paintOrder;
    if (!linePositions.empty()) {
        Json positions = Json::array();
        for (const LinePosition& position : linePositions)
            positions.push_back(Json::array({jsonDouble(position.x), jsonDouble(position.y)}));
        json["linePositions"] = std::move(positions);
    }
    return json;
}

std::optional<TypographyRecipe> TypographyRecipe::fromJson(const Json& row) {
    auto identity = readRecipeIdentity(row);
    if (!identity) return std::nullopt;
    TypographyRecipe recipe{std::move(identity->first), std::move(identity->second)};
    // Skipping a line moves the later ones up, so indexes in the paint order refer to the lines
    // kept here.
    for (const Json* element : catalogMapList(catalogMember(row, "lines")))
        if (std::optional<TypographyLine> line = TypographyLine::fromJson(*element))
            recipe.lines.push_back(std::move(*line));
    if (recipe.lines.empty()) return std::nullopt;
    // A missing size becomes 72, but one given as zero or negative refuses the recipe.
    recipe.baseSize = catalogDouble(catalogMember(row, "baseSize")).value_or(72.0);
    if (recipe.baseSize <= 0) return std::nullopt;
    recipe.tags = RecipeTags::read(row);
    recipe.gapFactor = catalogDouble(catalogMember(row, "gapFactor")).value_or(kDefaultGapFactor);
    recipe.rev = catalogInt(catalogMember(row, "rev")).value_or(0);
    recipe.regions = readTemplateRegions(catalogMember(row, "regions"));
    // Both calls need the final line count, so they must stay after the loop that fills the lines.
    // A list that doesn't fit comes back empty and the recipe is still kept.
    recipe.paintOrder = readPaintOrder(catalogMember(row, "paintOrder"), recipe.lines.size());
    recipe.linePositions = readLinePositions(catalogMember(row, "linePositions"), recipe.lines.size());
    return recipe;
}

}  // namespace vd
