// What the embedding services read from raw TrueType and OpenType files and collections: the
// embedding permissions, the face of a collection that carries a PostScript name, and one face
// cut out of a collection as a file of its own. Font bytes come from projects and the system,
// so every read is bounded in 64-bit arithmetic and fails with FontFormatError.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vd {

struct FontFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The OS/2 fsType of a single font; none for a collection, a font without a usable OS/2
// table, or truncated data.
std::optional<int64_t> readFsType(std::string_view bytes);

// Bits 0x0002 (restricted licence) and 0x0200 (bitmap only) forbid embedding; all else allows it.
bool fsTypeAllowsEmbedding(int64_t fsType);

bool isFontCollection(std::string_view bytes);

// The index of the collection's first font with this PostScript name (name ID 6); none when no
// font has it. Throws FontFormatError for bytes that are not a collection or are truncated.
std::optional<int> faceIndexForPostScriptName(std::string_view bytes, std::string_view postScriptName);

// One font of a collection as a standalone file: its tables laid out 4-aligned in directory
// order, checksums copied as they are. Throws FontFormatError.
std::string extractCollectionFace(std::string_view bytes, int64_t faceIndex);

// Throws FontFormatError unless the bytes are one font whose table directory and every table
// it lists lie inside the buffer: what a face must pass before the toolkit's loader sees it.
void checkSfntDirectory(std::string_view bytes);

}  // namespace vd
