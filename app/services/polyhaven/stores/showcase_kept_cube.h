// A KTX cube a store keeps for an online-library HDRI (a sky, an environment's light), found
// again on disk. It is outside input by now: cut short by a crash, damaged, or replaced by another
// program. A copy is answered only when it is a regular file within the cap, holds the digest it
// is named by and passes the renderer's KTX check; anything else under its name is removed. A cube
// kept under its bare base name (as before cubes were named by digest) that passes the KTX check
// is renamed to its digest's name.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct ShowcaseKeptCube {
    std::optional<QByteArray> ktx;
    // Where the copy answered stands, when there is one.
    std::filesystem::path file;
    // Each file that was removed, with why.
    std::vector<std::string> removed;
};

// "<baseName>-<first 12 digits of the SHA-256 of ktx>.ktx".
std::string showcaseCubeFileName(const std::string& baseName, const QByteArray& ktx);

// Reads the folder's copies of the cube; blocks on the disk, so runs on a worker. what names the
// cube in the KTX check's refusal ("kept sky").
ShowcaseKeptCube findShowcaseKeptCube(const std::filesystem::path& folder, const std::string& baseName,
                                      std::int64_t maxBytes, const char* what);

// Removes every copy of the cube in folder, by its bare or its digest's name, but keep.
void removeOtherShowcaseCubes(const std::filesystem::path& folder, const std::string& baseName,
                              const std::string& keep);

}  // namespace vd
