/*
 * Hashes document metadata, moves it to and from the manifest JSON, and cleans up keyword lists.
 * The EXIF block travels apart from the JSON: writing leaves it out, and reading takes it as a
 * separate argument. Reading replaces bad members with defaults instead of failing, and runs the
 * keywords through the same normalising function that is open to other callers.
 */
#include "layers/document_records/document_metadata.h"

#include "framework/values/hash_combine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace vd {

namespace {

std::string textMember(const Json& map, const char* key) {
    // A missing member and one of the wrong type both give an empty text, which is the field's
    // default, so a bad entry reads as unset.
    const auto member = map.find(key);
    return member != map.end() && member->is_string() ? member->get<std::string>() : std::string();
}

}  // namespace

size_t DocumentMetadata::hash() const {
    const std::hash<std::string> text;
    size_t seed = text(title);
    seed = hashCombine(seed, text(author));
    seed = hashCombine(seed, text(copyright));
    seed = hashCombine(seed, text(description));
    // Keywords are mixed in list order, in line with ==, which also treats a reordered list as
    // different.
    for (const auto& keyword : keywords) seed = hashCombine(seed, text(keyword));
    seed = hashCombine(seed, std::hash<int>{}(rating));
    // The + 1 keeps a present block whose qHash is 0 apart from an absent one, which adds 0.
    seed = hashCombine(seed, exifBlob ? qHash(*exifBlob) + 1 : 0);
    return hashCombine(seed, stripLocation);
}

Json DocumentMetadata::toManifestJson() const {
    Json json = Json::object();
    if (!title.empty()) json["title"] = title;
    if (!author.empty()) json["author"] = author;
    if (!copyright.empty()) json["copyright"] = copyright;
    if (!description.empty()) json["description"] = description;
    if (!keywords.empty()) json["keywords"] = keywords;
    if (rating != 0) json["rating"] = rating;
    if (stripLocation) json["stripLocation"] = true;
    return json;
}

DocumentMetadata DocumentMetadata::fromManifestJson(const Json& value, std::optional<QByteArray> exif) {
    DocumentMetadata metadata;
    // Set before the object check, so the EXIF block is kept even when the manifest value is
    // unusable.
    metadata.exifBlob = std::move(exif);
    if (!value.is_object()) return metadata;
    metadata.title = textMember(value, "title");
    metadata.author = textMember(value, "author");
    metadata.copyright = textMember(value, "copyright");
    metadata.description = textMember(value, "description");
    const auto keywords = value.find("keywords");
    if (keywords != value.end() && keywords->is_array()) {
        std::vector<std::string> texts;
        // Elements that are not texts are dropped singly: ["a", 3, " a "] passes on "a" and " a ",
        // which normalise to one "a".
        for (const auto& element : *keywords)
            if (element.is_string()) texts.push_back(element.get<std::string>());
        metadata.keywords = normalizeKeywords(texts);
    }
    const auto rating = value.find("rating");
    if (rating != value.end() && rating->is_number()) {
        const double number = rating->get<double>();
        // Clamping happens on the double, before the cast, so 1e300 becomes 5 instead of
        // overflowing; 3.6 becomes 4 and -2 becomes 0. NaN would pass through the clamp and has no
        // int value, so it leaves the rating at 0.
        if (!std::isnan(number)) metadata.rating = static_cast<int>(std::clamp(std::round(number), 0.0, 5.0));
    }
    const auto strip = value.find("stripLocation");
    if (strip != value.end() && strip->is_boolean()) metadata.stripLocation = strip->get<bool>();
    return metadata;
}

std::vector<std::string> normalizeKeywords(const std::vector<std::string>& keywords) {
    std::vector<std::string> kept;
    // The unsigned char parameter matters: std::isspace is undefined for negative values, which
    // bytes of non-ASCII UTF-8 text can have as plain char.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    for (auto keyword : keywords) {
        keyword.erase(keyword.begin(), std::find_if(keyword.begin(), keyword.end(), notSpace));
        // base() turns the reverse iterator into the position just after the last non-space
        // character, so the erase removes the trailing spaces alone.
        keyword.erase(std::find_if(keyword.rbegin(), keyword.rend(), notSpace).base(), keyword.end());
        // Searching the kept list preserves first-seen order: " Red ", "red", "Red" gives "Red",
        // "red".
        if (keyword.empty() || std::find(kept.begin(), kept.end(), keyword) != kept.end()) continue;
        kept.push_back(std::move(keyword));
    }
    return kept;
}

}  // namespace vd
