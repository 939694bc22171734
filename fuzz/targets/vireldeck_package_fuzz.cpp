// Project files come from anywhere: opening one refuses anything malformed or past its limits
// with its own exception, and extracting its media writes only files inside the media folder, no
// more in all than the limits let the directory declare, and leaves no half-written file behind,
// whether it succeeds or not.
#include "services/vireldeck/vireldeck_extracted_media.h"
#include "services/vireldeck/vireldeck_file_exception.h"
#include "services/vireldeck/vireldeck_package.h"

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Small caps, so a deflate bomb meets them within the fuzzer's memory and time limits.
const vd::VireldeckPackageLimits& smallLimits() {
    static const vd::VireldeckPackageLimits limits = [] {
        vd::VireldeckPackageLimits small;
        small.archive.maxEntryBytes = 1 << 20;
        small.archive.maxManifestBytes = 1 << 16;
        small.archive.maxTotalBytes = 4 << 20;
        small.maxMediaEntries = 8;
        small.keptFreeBytes = 0;
        return small;
    }();
    return limits;
}

// A folder of this process's own, emptied before each input.
const fs::path& scratchFolder() {
    static const fs::path folder = [] {
        char pattern[] = "/tmp/vireldeck-package-fuzz-XXXXXX";
        if (!::mkdtemp(pattern)) __builtin_trap();
        return fs::path(pattern);
    }();
    return folder;
}

// The bytes of the regular files under folder; traps on a part file left there.
std::int64_t bytesUnder(const fs::path& folder) {
    std::int64_t bytes = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator walk(folder, error), end; !error && walk != end; walk.increment(error)) {
        if (!walk->is_regular_file(error)) continue;
        if (walk->path().extension() == ".part") __builtin_trap();
        bytes += static_cast<std::int64_t>(walk->file_size(error));
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path media = scratchFolder() / "media";
    fs::remove_all(media);
    try {
        vd::VireldeckPackage package(std::string(reinterpret_cast<const char*>(data), size), smallLimits());
        package.readProject();
        const std::shared_ptr<vd::VireldeckExtractedMedia> extracted = package.extractMedia(media);
        for (const auto& [token, file] : extracted->files()) {
            const fs::path inside = file.lexically_relative(media);
            if (inside.empty() || *inside.begin() == "..") __builtin_trap();
        }
    } catch (const vd::VireldeckFileException&) {
    }
    if (bytesUnder(media) > smallLimits().archive.maxTotalBytes) __builtin_trap();
    return 0;
}
