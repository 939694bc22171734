// Descriptive metadata of a document, with the EXIF block kept beside it.
#pragma once

#include "framework/values/json.h"

#include <QByteArray>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct DocumentMetadata {
    std::string title;
    std::string author;
    std::string copyright;
    std::string description;
    std::vector<std::string> keywords{};
    int rating = 0;                        // 0 to 5
    std::optional<QByteArray> exifBlob{};  // stored by the archive as its own entry
    bool stripLocation = false;

    // The EXIF bytes compare by content.
    bool operator==(const DocumentMetadata& other) const = default;
    size_t hash() const;

    // Only the members that differ from their default; the EXIF bytes are not part of it.
    Json toManifestJson() const;
    // Never fails; `exif` becomes exifBlob whatever the value holds.
    static DocumentMetadata fromManifestJson(const Json& value, std::optional<QByteArray> exif);
};

// Trimmed, empty ones dropped, and every keyword equal (case-sensitive) to one kept before dropped.
std::vector<std::string> normalizeKeywords(const std::vector<std::string>& keywords);

}  // namespace vd
