/*
 * Holds a project archive to its limits twice: by what its directory claims, then by what its
 * entries really yield. validateDirectory passes each header to validateEntry, and streamBytes
 * later counts and checksums the bytes a caller-supplied function reads. Both take the cap from
 * maxBytesFor, so understating a size in the directory does not raise the limit on reading.
 * ArchiveReadBudget adds a bound across entries, and a broken rule ends in refuseArchive.
 */
#include "engine/project_archive/tessaryn_archive_policy.h"

#include "engine/project_archive/archive_format_error.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <unordered_set>

namespace vd {

namespace {

// Judges the name as written, without normalising it. Dots count only as a whole segment: "a..b/c"
// passes, "a/../b" does not.
bool isUnsafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return true;
    if (name.size() >= 3 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' && name[2] == '/')
        return true;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return true;
    std::size_t start = 0;
    while (start <= name.size()) {
        // Clamping matters for the last segment: npos + 1 would wrap to 0 and the loop would start
        // over. In "a/.." the second search clamps to 4, the segment is "..", and the name is
        // refused.
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, slash - start);
        if (segment == "." || segment == "..") return true;
        start = slash + 1;
    }
    return false;
}

std::string quotedEntry(std::string_view name) {
    return "\"" + std::string(name) + "\"";
}

}  // namespace

bool TessarynArchivePolicy::isSafeEntryName(std::string_view name) {
    return !isUnsafeName(name);
}

const TessarynArchivePolicy& TessarynArchivePolicy::standard() {
    static const TessarynArchivePolicy policy;
    return policy;
}

// Matching is exact and case-sensitive, so "manifest.json" inside a folder gets the general cap,
// not the manifest's.
std::int64_t TessarynArchivePolicy::maxBytesFor(std::string_view name) const {
    if (name == "manifest.json") return maxManifestBytes;
    if (name == "preview.png" || name.starts_with("page_previews/")) return maxPreviewBytes;
    if (name.starts_with("user_luts/")) return maxLutBytes;
    if (name.starts_with("color_profiles/")) return maxProfileBytes;
    if (name.starts_with("fonts/")) return maxFontBytes;
    if (name.starts_with("metadata/")) return maxMetadataBytes;
    return maxEntryBytes;
}

void TessarynArchivePolicy::validateEntryCount(std::int64_t count) const {
    if (count > maxEntries)
        refuseArchive("too many archive entries (" + std::to_string(count) + ", max " + std::to_string(maxEntries) +
                      ")");
}

void TessarynArchivePolicy::validateEntry(bool isSymbolicLink, std::string_view name, std::int64_t size) const {
    if (isSymbolicLink) refuseArchive("symbolic link entry " + quotedEntry(name));
    if (isUnsafeName(name)) refuseArchive("unsafe archive entry " + quotedEntry(name));
    const std::int64_t cap = maxBytesFor(name);
    // An empty entry and one exactly at its cap both pass.
    if (size < 0 || size > cap)
        refuseArchive("archive entry is too large " + quotedEntry(name) + " (" + std::to_string(size) + " bytes, max " +
                      std::to_string(cap) + ")");
}

void TessarynArchivePolicy::validateDirectory(const ZipCentralDirectory& directory) const {
    // Bytes without an end record are not judged here at all; there is no directory to hold them
    // to.
    if (!directory.hasEndRecord) return;
    if (directory.disk != 0 || directory.directoryDisk != 0) refuseArchive("multi-disk ZIP archives are unsupported");
    if (directory.declaredEntries != directory.headers.size()) refuseArchive("incomplete ZIP central directory");
    // Counted before the loop, so an overlong directory is refused before its names are hashed.
    validateEntryCount(static_cast<std::int64_t>(directory.headers.size()));
    // The set holds views of the headers' names, compared byte for byte, so names differing only
    // in case are distinct.
    std::unordered_set<std::string_view> seen;
    for (const ZipDirectoryHeader& header : directory.headers) {
        if (!seen.insert(header.name).second) refuseArchive("duplicate archive entry " + quotedEntry(header.name));
        // A zip64 size past the signed range is far over any cap; keep it negative-free.
        const std::int64_t size =
            header.uncompressedSize > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                ? std::numeric_limits<std::int64_t>::max()
                : static_cast<std::int64_t>(header.uncompressedSize);
        validateEntry(header.isSymbolicLink(), header.name, size);
    }
}

std::string TessarynArchivePolicy::readBytes(std::string_view name, std::int64_t declaredSize,
                                             std::optional<std::uint32_t> crc, const ReadChunk& read) const {
    std::string bytes;
    // Reserves at most 32768 bytes whatever the declared size says; beyond that the string grows
    // only with bytes that really arrive.
    bytes.reserve(static_cast<std::size_t>(std::min<std::int64_t>(maxBytesFor(name), 32768)));
    streamBytes(name, declaredSize, crc, read, [&bytes](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

// The size and CRC are known only at the end, so the sink has already received the pieces when
// either check refuses. Callers must treat its output as provisional until this returns.
void TessarynArchivePolicy::streamBytes(std::string_view name, std::int64_t declaredSize,
                                        std::optional<std::uint32_t> crc, const ReadChunk& read,
                                        const Sink& sink) const {
    const std::int64_t cap = maxBytesFor(name);
    constexpr std::size_t kChunk = 65536;
    std::string buffer(kChunk, '\0');
    std::int64_t total = 0;
    uLong computed = crc32(0L, Z_NULL, 0);
    for (;;) {
        // Never ask for more than the cap allows plus one byte, which shows an overrun.
        const std::int64_t room = cap - total + 1;
        // With a cap of 10 and 10 bytes read, room is 1: a read of 0 ends the entry normally,
        // while one more byte makes the total 11 and is refused before the sink sees it.
        const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(room, kChunk));
        const std::size_t got = read(buffer.data(), want);
        if (got == 0) break;
        total += static_cast<std::int64_t>(got);
        if (total > cap)
            refuseArchive("archive entry expanded beyond its limit " + quotedEntry(name) + " (max " + std::to_string(cap) +
                          " bytes)");
        computed = crc32(computed, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(got));
        // The view points into the buffer the next read overwrites, so a sink that keeps the bytes
        // must copy them.
        sink(std::string_view(buffer.data(), got));
    }
    if (total != declaredSize)
        refuseArchive("archive entry size mismatch " + quotedEntry(name) + " (declared " + std::to_string(declaredSize) +
                      ", actual " + std::to_string(total) + ")");
    // Without a recorded CRC, the size is the only final check.
    if (crc && static_cast<std::uint32_t>(computed) != *crc)
        refuseArchive("archive entry CRC mismatch " + quotedEntry(name));
}

// Only checks; nothing is charged here. Subtracting avoids the overflow that adding a huge
// declared size to _read could cause. With _max 100 and _read 70, 30 is admitted and 31 refused.
void ArchiveReadBudget::admit(std::int64_t declaredSize) const {
    if (declaredSize < 0 || declaredSize > _max - _read)
        refuseArchive("materialized data exceeds the RAM budget (" + std::to_string(_max) + " bytes)");
}

}  // namespace vd
