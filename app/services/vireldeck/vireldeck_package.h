// The outer zip of a project file: "vireldeck.json" (the manifest), "project.tessaryn" (the
// editor project) and one "media/<token>" entry per distinct media file, all stored, in that
// order. Reading checks the container as far as it can without the editor project; media are
// written to disk only afterwards, once the project has loaded.
#pragma once

#include "framework/values/json.h"

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vd {

struct VireldeckMediaEntry {
    std::string token;
    std::string fileName;  // the last segment of the first path that gave the token
    std::string bytes;
};

// Throws std::runtime_error when the zip cannot be assembled.
std::string writeVireldeckPackage(const std::string& projectBytes, const std::vector<VireldeckMediaEntry>& media);

struct VireldeckPackageContents {
    std::string projectBytes;
    std::map<std::string, std::string> media;  // token -> bytes
    std::map<std::string, std::string> names;  // token -> the file's own name, as the manifest records it
};

// Throws VireldeckFileException for every file that is not a readable project file of this or
// an older version; writes nothing.
VireldeckPackageContents readVireldeckPackage(std::string bytes);

// Writes each medium the folder lacks (or holds at another length) beside its final name and
// renames it into place; answers token -> file. A medium with a recorded name goes to
// "<digest>/<name>" (the token's 40 hex digits), so the file keeps the name it had when it was
// added, which the screens show; one without, or whose name is not a safe file name, to "<token>". A medium whose bytes do not
// hash to its token is left out and logged. Folder and file errors propagate.
std::map<std::string, std::filesystem::path> extractVireldeckMedia(const std::map<std::string, std::string>& media,
                                                                   const std::filesystem::path& mediaDirectory,
                                                                   const std::map<std::string, std::string>& names = {});

// The section with each "media:<token>" reference that was extracted replaced by its file.
Json resolveVireldeckMedia(const Json& appIconSection, const std::map<std::string, std::filesystem::path>& files);

}  // namespace vd
