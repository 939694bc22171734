/*
 * Converts a CMYK profile reference and the document colour mode to and from their stored JSON
 * form, and hashes the reference. Reading is strict about the two texts of a reference but lenient
 * about its intent and about the colour mode, which fall back to a default.
 */
#include "layers/document_records/cmyk_profile_ref.h"

#include "framework/values/hash_combine.h"

#include <nlohmann/json.hpp>

namespace vd {

size_t CmykProfileRef::hash() const {
    // Mixes the same three fields the defaulted == compares, so equal references hash equally.
    size_t seed = std::hash<std::string>{}(id);
    seed = hashCombine(seed, std::hash<std::string>{}(description));
    return hashCombine(seed, static_cast<size_t>(intent));
}

Json CmykProfileRef::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["description"] = description;
    json["intent"] = intent == CmykIntent::perceptual ? "perceptual" : "relativeColorimetric";
    return json;
}

std::optional<CmykProfileRef> CmykProfileRef::fromJson(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    const auto id = value.find("id");
    const auto description = value.find("description");
    if (id == value.end() || !id->is_string() || id->get<std::string>().empty()) return std::nullopt;
    if (description == value.end() || !description->is_string()) return std::nullopt;
    // The intent keeps its default here, so a missing, numeric or misspelt one does not reject the
    // reference.
    CmykProfileRef ref{id->get<std::string>(), description->get<std::string>()};
    const auto intent = value.find("intent");
    if (intent != value.end() && intent->is_string() && intent->get<std::string>() == "perceptual")
        ref.intent = CmykIntent::perceptual;
    return ref;
}

DocumentColorMode documentColorModeFromJson(const Json& value) {
    // The type test has to come first, because get<std::string>() throws on other JSON types.
    return value.is_string() && value.get<std::string>() == "cmyk" ? DocumentColorMode::cmyk : DocumentColorMode::rgb;
}

const char* documentColorModeName(DocumentColorMode mode) {
    return mode == DocumentColorMode::cmyk ? "cmyk" : "rgb";
}

}  // namespace vd
