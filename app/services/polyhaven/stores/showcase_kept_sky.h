// The sky the store keeps for one HDRI and scale, found again on disk. It is outside input by
// now: cut short by a crash, damaged, or replaced by another program. A copy is answered only when
// it is a regular file within the cap, holds the digest it is named by and passes the renderer's
// KTX check; anything else under its name is removed. A sky kept under its bare base name (as
// before skies were named by digest) that passes the KTX check is renamed to its digest's name.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct ShowcaseKeptSky {
    std::optional<QByteArray> ktx;
    // Each file that was removed, with why.
    std::vector<std::string> removed;
};

// "<baseName>-<first 12 digits of the SHA-256 of ktx>.ktx".
std::string showcaseSkyFileName(const std::string& baseName, const QByteArray& ktx);

// Reads the folder's copies of the sky; blocks on the disk, so runs on a worker.
ShowcaseKeptSky findShowcaseKeptSky(const std::filesystem::path& folder, const std::string& baseName,
                                    std::int64_t maxBytes);

}  // namespace vd
