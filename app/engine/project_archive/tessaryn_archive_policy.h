// The limits and checks every read of an editor project archive obeys, so that a damaged or
// hostile file can neither bring in unsafe names, nor make the application allocate without
// bound, nor be read half-way as if it were whole.
#pragma once

#include "engine/project_archive/zip_central_directory.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

struct TessarynArchivePolicy {
    std::int64_t maxEntries = 32768;
    std::int64_t maxEntryBytes = 536870912;
    std::int64_t maxManifestBytes = 67108864;
    std::int64_t maxPreviewBytes = 67108864;
    std::int64_t maxLutBytes = 4194304;
    std::int64_t maxProfileBytes = 16777216;
    std::int64_t maxTotalBytes = 2147483648;
    std::int64_t maxFontBytes = 33554432;
    std::int64_t maxMetadataBytes = 1048576;

    static const TessarynArchivePolicy& standard();

    // Not empty, relative, no drive, backslash or NUL, no "." or ".." segment.
    static bool isSafeEntryName(std::string_view name);
    std::int64_t maxBytesFor(std::string_view name) const;
    void validateEntryCount(std::int64_t count) const;
    void validateEntry(bool isSymbolicLink, std::string_view name, std::int64_t size) const;
    // Before anything is inflated: disks, declared count, duplicates, links, names and sizes.
    void validateDirectory(const ZipCentralDirectory& directory) const;

    // Fills at most `room` bytes at `into` and answers how many, 0 at the end.
    using ReadChunk = std::function<std::size_t(char* into, std::size_t room)>;
    // Inflates through `read` into a buffer that refuses to pass the name's cap, then checks the
    // declared size and, when the archive records one, the CRC-32.
    std::string readBytes(std::string_view name, std::int64_t declaredSize, std::optional<std::uint32_t> crc,
                          const ReadChunk& read) const;
    // Takes the next piece of an entry's bytes.
    using Sink = std::function<void(std::string_view piece)>;
    // As readBytes, handing the bytes to `sink` piece by piece instead of holding them: the
    // checks refuse the entry (throwing) after the last piece, so the sink keeps nothing for good
    // until this returns.
    void streamBytes(std::string_view name, std::int64_t declaredSize, std::optional<std::uint32_t> crc,
                     const ReadChunk& read, const Sink& sink) const;
};

// The bytes one load may read out of an archive in all.
class ArchiveReadBudget {
  public:
    explicit ArchiveReadBudget(std::int64_t maxTotalBytes) : _max(maxTotalBytes) {}
    // Before reading an entry of this declared size.
    void admit(std::int64_t declaredSize) const;
    void spent(std::int64_t actualSize) { _read += actualSize; }
    std::int64_t read() const { return _read; }

  private:
    std::int64_t _max;
    std::int64_t _read = 0;
};

}  // namespace vd
