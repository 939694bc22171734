// The entries a project archive carries for the process-wide stores: user LUTs, user patterns,
// the CMYK profile and the EXIF block, written under their embed caps and read back through the
// archive policy.
#pragma once

#include "framework/values/json.h"
#include "engine/project_archive/project_archive.h"
#include "engine/project_archive/project_archive_reader.h"
#include "engine/project_archive/project_side_stores.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vd {

// Adds user_luts/<id>.png for each id of the user-LUT form the library holds, once per id;
// answers the manifest's "userLuts" object (id → display name), empty when nothing was written.
Json embedUserLuts(ProjectArchive& archive, const std::vector<std::string>& lutIds, const UserLutSource& luts);
// Adds patterns/<sha>.png for each "user:<64 hex>" reference the store holds.
void embedUserPatterns(ProjectArchive& archive, const std::vector<std::string>& references,
                       const UserPatternStore& patterns);
// Adds color_profiles/<hash>.icc for a "user:" profile of at most 16 MiB.
void embedCmykProfile(ProjectArchive& archive, const std::string& profileId, const CmykProfileStore& profiles);
// Adds metadata/exif.bin for a block of 1 byte to 1 MiB.
void embedExif(ProjectArchive& archive, const std::string& exif);

struct EmbeddedUserLut {
    std::string bytes;
    std::string id;
    std::string name;
};
struct EmbeddedPattern {
    std::string bytes;
    std::string sha;
};

// A LUT is a small table (the built-in ones are 512 x 512, a cube of 64 levels): an embedded picture
// of more pixels than this (a cube of 161 levels) is not read, and no LUT decodes larger.
inline constexpr std::int64_t kMaxLutPixels = std::int64_t{2048} * 2048;

// Read eagerly while loading, restored only once every page is built. Only entries of a user LUT
// id whose bytes decode to a picture of at most kMaxLutPixels are kept; the rest are logged and
// left out (why, in `leftOut`), so nothing unchecked reaches the LUT library.
std::vector<EmbeddedUserLut> readUserLuts(ProjectArchiveReader& reader, const Json& manifest,
                                          std::vector<std::string>& leftOut);
std::vector<EmbeddedPattern> readUserPatterns(ProjectArchiveReader& reader);
// Patterns whose bytes hash to their name go into the store; others are logged and skipped.
void restoreUserPatterns(const std::vector<EmbeddedPattern>& patterns, UserPatternStore& store);
// Offers embedded bytes to the store, else keeps what it has, else marks the profile missing.
void restoreCmykProfile(ProjectArchiveReader& reader, const std::string& profileId, CmykProfileStore& profiles);

}  // namespace vd
