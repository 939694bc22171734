/*
 * Builds the JSON of the brand records from the inside out: a toJson makes its own object and
 * calls toJson on the records nested in it, so the logo system pulls in its inputs, wordmark, mark
 * regions and lockup geometry. Optional members that are unset leave their key out instead of
 * writing null. Floating-point members go through jsonDouble, while integers and texts are
 * assigned directly. The conversions only read their record, so they can run in any order.
 */
#include "services/studio/brand_value_records.h"

#include "framework/values/argb.h"
#include "framework/values/json_number.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>

namespace vd {
namespace {

// Shared by the vector mark, the one-colour mark and the wordmark glyphs. Starting from an array
// makes an empty vector come out as [], not null.
Json regionsJson(const std::vector<BrandMarkRegion>& regions) {
    Json list = Json::array();
    for (const BrandMarkRegion& region : regions) list.push_back(region.toJson());
    return list;
}

// Keeps only the three colour channels: 0x801A2B3C and 0xFF1A2B3C both become "#1A2B3C".
std::string hexRgb(uint32_t argb) {
    // Seven characters and the terminating zero fill this exactly, so a longer format needs a
    // larger buffer.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", argbRed(argb), argbGreen(argb), argbBlue(argb));
    return text;
}

}  // namespace

Json BrandSize::toJson() const {
    Json json = Json::object();
    json["w"] = jsonDouble(w);
    json["h"] = jsonDouble(h);
    return json;
}

Json BrandRect::toJson() const {
    return Json::array({jsonDouble(left), jsonDouble(top), jsonDouble(width), jsonDouble(height)});
}

Json BrandBriefFacts::toJson() const {
    Json json = Json::object();
    json["description"] = description;
    json["industry"] = industry;
    json["audience"] = audience;
    json["personality"] = personality;
    json["tagline"] = "";
    return json;
}

Json BrandLogoOption::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["prompt"] = prompt;
    json["width"] = width;
    json["height"] = height;
    json["createdAt"] = createdAt;
    return json;
}

Json BrandColorGroup::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name;
    Json list = Json::array();
    for (uint32_t color : colors) list.push_back(hexRgb(color));
    json["colors"] = std::move(list);
    return json;
}

Json BrandMarkRegion::toJson() const {
    Json json = Json::object();
    // Written as the whole ARGB number, alpha included, unlike the hex text of a colour group:
    // opaque black 0xFF000000 is stored as 4278190080.
    json["color"] = color;
    json["outer"] = outer.toJson();
    // A region without holes has no "holes" key, so a reader must take a missing key as none.
    if (!holes.empty()) {
        Json list = Json::array();
        for (const VectorPath& hole : holes) list.push_back(hole.toJson());
        json["holes"] = std::move(list);
    }
    return json;
}

Json BrandVectorReport::toJson() const {
    Json json = Json::object();
    json["regions"] = regions;
    json["anchors"] = anchors;
    json["colours"] = colours;
    json["silhouette"] = jsonDouble(silhouette);
    json["colourError"] = jsonDouble(colourError);
    json["legibility16"] = jsonDouble(legibility16);
    json["fragments"] = jsonDouble(fragments);
    json["overshoot"] = jsonDouble(overshoot);
    return json;
}

Json BrandVectorMark::toJson() const {
    Json json = Json::object();
    json["width"] = jsonDouble(width);
    json["height"] = jsonDouble(height);
    json["regions"] = regionsJson(regions);
    json["sourceOptionId"] = sourceOptionId;
    json["report"] = report.toJson();
    return json;
}

Json BrandSystemInputs::toJson() const {
    Json json = Json::object();
    json["optionId"] = optionId;
    json["name"] = name;
    if (font) json["font"] = font->toJson();
    return json;
}

Json BrandWordmark::toJson() const {
    Json json = Json::object();
    json["text"] = text;
    json["font"] = font.toJson();
    json["licence"] = licence;
    json["glyphs"] = regionsJson(glyphs);
    json["viewBox"] = viewBox.toJson();
    json["capHeight"] = jsonDouble(capHeight);
    json["baseline"] = jsonDouble(baseline);
    return json;
}

Json BrandLockupGeometry::toJson() const {
    Json json = Json::object();
    json["viewBox"] = viewBox.toJson();
    json["markRect"] = markRect.toJson();
    if (wordRect) json["wordRect"] = wordRect->toJson();
    json["clearSpace"] = jsonDouble(clearSpace);
    json["minScreenPx"] = jsonDouble(minScreenPx);
    json["minPrintMm"] = jsonDouble(minPrintMm);
    json["minPrintReversedMm"] = jsonDouble(minPrintReversedMm);
    return json;
}

// Gives the key under which a lockup is stored, so changing a name changes the archive format.
std::string_view brandLockupName(BrandLockup lockup) {
    // Indexed by the enumerator's value: the names must stay in the order of BrandLockup, and a
    // new enumerator needs a name here. The index is not checked.
    static constexpr std::array<std::string_view, 4> kNames = {"horizontal", "stacked", "markOnly", "wordmarkOnly"};
    return kNames[static_cast<size_t>(lockup)];
}

Json BrandLogoSystem::toJson() const {
    Json json = Json::object();
    json["inputs"] = inputs.toJson();
    json["monoMark"] = regionsJson(monoMark);
    json["monoViewBox"] = monoViewBox.toJson();
    json["monoDetailLoss"] = jsonDouble(monoDetailLoss);
    // The two wordmark members are tested independently, so both, one or neither can appear.
    if (wordmark) json["wordmark"] = wordmark->toJson();
    if (wordmarkRefused) json["wordmarkRefused"] = *wordmarkRefused;
    // Built apart and always stored, so a system without lockups has an empty object here.
    Json lockupObject = Json::object();
    // The map is sorted by enumerator, so the horizontal lockup is added before the stacked one
    // whatever the order of insertion.
    for (const auto& [lockup, geometry] : lockups)
        lockupObject[std::string(brandLockupName(lockup))] = geometry.toJson();
    json["lockups"] = std::move(lockupObject);
    if (packageExported) json["packageExported"] = true;
    return json;
}

}  // namespace vd
