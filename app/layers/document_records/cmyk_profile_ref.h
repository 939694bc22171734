// The CMYK profile a document works with, and its colour mode.
#pragma once

#include "framework/values/json.h"

#include <cstddef>
#include <optional>
#include <string>

namespace vd {

enum class CmykIntent { relativeColorimetric, perceptual };
enum class DocumentColorMode { rgb, cmyk };

struct CmykProfileRef {
    std::string id;  // not empty
    std::string description;
    CmykIntent intent = CmykIntent::relativeColorimetric;

    bool operator==(const CmykProfileRef& other) const = default;
    size_t hash() const;

    // {"id", "description", "intent"}.
    Json toJson() const;
    // None unless "id" is a non-empty text and "description" a text; an intent other than
    // "perceptual" reads as relativeColorimetric.
    static std::optional<CmykProfileRef> fromJson(const Json& value);
};

// "rgb" or "cmyk" exactly; anything else rgb.
DocumentColorMode documentColorModeFromJson(const Json& value);
const char* documentColorModeName(DocumentColorMode mode);

}  // namespace vd
