// The embedded fonts of a project archive: the checks a face passes before it is written under
// fonts/, and the checks a stored row passes before its face is handed to the font registry.
#pragma once

#include "framework/values/json.h"
#include "services/project/service/archive_font_services.h"

#include <functional>
#include <string>
#include <vector>

namespace vd {

class ProjectArchive;
class ProjectArchiveReader;

inline constexpr int64_t kMaxEmbeddedFontBytes = 33554432;

std::string fontSha12(const std::string& bytes);

// Adds fonts/<sha12>.ttf for every face that permits embedding and fits the cap, once per name;
// answers the manifest's embeddedFonts rows.
Json embedFontFaces(ProjectArchive& archive, const std::vector<EmbeddedFontFace>& faces);

// A file serves at most this many rows (a family's regular, bold and italics from one file); each
// costs a copy of the file, and a file named by dozens of rows cost gigabytes.
inline constexpr int kMaxFacesPerFontFile = 4;

// The faces of the stored rows whose entries exist, read and match their hashes, up to
// kMaxFacesPerFontFile per file; the rest are logged and skipped, the rows past that cap also
// told in `leftOut`.
std::vector<EmbeddedFontFace> stageEmbeddedFonts(const Json* rows, ProjectArchiveReader& reader,
                                                 std::vector<std::string>& leftOut);

// Whether a family is available here without its embedded copy: the application's own families
// and installed ones, and the system's families only when some staged family is neither.
Task<std::function<bool(const std::string&)>> localFontFamilyTest(std::vector<EmbeddedFontFace> faces,
                                                                  const ArchiveFontServices& fonts);

}  // namespace vd
