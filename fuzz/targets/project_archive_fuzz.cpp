// Project archives come from anywhere: opening one must refuse anything malformed with its own
// exception, no entry may be read past its cap or the load's budget, and no manifest may crash
// the parser however deeply it nests.
#include "engine/project_archive/archive_format_error.h"
#include "engine/project_archive/project_archive_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Small caps, so a deflate bomb meets them within the fuzzer's memory limit.
    static const vd::TessarynArchivePolicy policy = [] {
        vd::TessarynArchivePolicy small;
        small.maxEntryBytes = 1 << 20;
        small.maxManifestBytes = 1 << 20;
        small.maxTotalBytes = 4 << 20;
        return small;
    }();
    try {
        vd::ProjectArchiveReader reader(std::string(reinterpret_cast<const char*>(data), size), policy);
        for (const vd::ArchiveEntryInfo& entry : reader.entries()) {
            const std::optional<std::string> bytes = reader.materialize(entry.name);
            if (!bytes || static_cast<std::int64_t>(bytes->size()) > policy.maxBytesFor(entry.name) ||
                static_cast<std::int64_t>(bytes->size()) != entry.declaredSize)
                __builtin_trap();
        }
        if (reader.bytesRead() > policy.maxTotalBytes) __builtin_trap();
    } catch (const vd::TessarynFormatException&) {
    }
    // The manifest as a load reads it: however deep it nests, a refusal and never a crash.
    try {
        vd::openProjectArchive(std::string(reinterpret_cast<const char*>(data), size), policy);
    } catch (const vd::TessarynFormatException&) {
    }
    return 0;
}
