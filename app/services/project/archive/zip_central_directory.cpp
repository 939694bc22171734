#include "services/project/archive/zip_central_directory.h"

#include <algorithm>
#include <optional>

namespace vd {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kHeaderSignature = 0x02014b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kHeaderSize = 46;
constexpr std::size_t kMaxComment = 0xFFFF;

// Little-endian; callers check the bounds first.
std::uint64_t readLe(std::string_view bytes, std::uint64_t offset, int width) {
    std::uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

bool fits(std::string_view bytes, std::uint64_t offset, std::uint64_t count) {
    return offset <= bytes.size() && count <= bytes.size() - offset;
}

// The offset of the end record: the last signature whose comment length reaches the end exactly,
// else the last signature at all.
std::optional<std::uint64_t> findEndRecord(std::string_view bytes) {
    if (bytes.size() < kEndSize) return std::nullopt;
    const std::uint64_t last = bytes.size() - kEndSize;
    const std::uint64_t first = last > kMaxComment ? last - kMaxComment : 0;
    std::optional<std::uint64_t> loose;
    for (std::uint64_t offset = last + 1; offset-- > first;) {
        if (readLe(bytes, offset, 4) != kEndSignature) continue;
        if (offset + kEndSize + readLe(bytes, offset + 20, 2) == bytes.size()) return offset;
        if (!loose) loose = offset;
    }
    return loose;
}

}  // namespace

ZipCentralDirectory ZipCentralDirectory::read(std::string_view bytes) {
    ZipCentralDirectory directory;
    const std::optional<std::uint64_t> end = findEndRecord(bytes);
    if (!end) return directory;
    directory.hasEndRecord = true;
    directory.disk = static_cast<std::uint32_t>(readLe(bytes, *end + 4, 2));
    directory.directoryDisk = static_cast<std::uint32_t>(readLe(bytes, *end + 6, 2));
    directory.declaredEntries = readLe(bytes, *end + 10, 2);
    std::uint64_t directoryOffset = readLe(bytes, *end + 16, 4);

    // A zip64 archive keeps the real figures in its own end record, found through the locator.
    if (*end >= 20 && readLe(bytes, *end - 20, 4) == kZip64LocatorSignature) {
        const std::uint64_t zip64End = readLe(bytes, *end - 20 + 8, 8);
        if (fits(bytes, zip64End, 56) && readLe(bytes, zip64End, 4) == kZip64EndSignature) {
            directory.disk = static_cast<std::uint32_t>(readLe(bytes, zip64End + 16, 4));
            directory.directoryDisk = static_cast<std::uint32_t>(readLe(bytes, zip64End + 20, 4));
            directory.declaredEntries = readLe(bytes, zip64End + 32, 8);
            directoryOffset = readLe(bytes, zip64End + 48, 8);
        }
    }

    std::uint64_t at = directoryOffset;
    // Each header takes at least 46 bytes, so the bytes bound the count whatever is declared.
    const std::uint64_t possible = bytes.size() / kHeaderSize;
    directory.headers.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(directory.declaredEntries, possible)));
    for (std::uint64_t i = 0; i < directory.declaredEntries; ++i) {
        if (!fits(bytes, at, kHeaderSize) || readLe(bytes, at, 4) != kHeaderSignature) break;
        const std::uint64_t nameLength = readLe(bytes, at + 28, 2);
        const std::uint64_t extraLength = readLe(bytes, at + 30, 2);
        const std::uint64_t commentLength = readLe(bytes, at + 32, 2);
        const std::uint64_t total = kHeaderSize + nameLength + extraLength + commentLength;
        if (!fits(bytes, at, total)) break;
        ZipDirectoryHeader header;
        header.versionMadeBy = static_cast<std::uint16_t>(readLe(bytes, at + 4, 2));
        header.uncompressedSize = readLe(bytes, at + 24, 4);
        header.externalAttributes = static_cast<std::uint32_t>(readLe(bytes, at + 38, 4));
        header.name.assign(bytes.substr(at + kHeaderSize, nameLength));
        if (header.uncompressedSize == 0xFFFFFFFFu) {
            // The zip64 extra field holds the real size first.
            std::uint64_t extra = at + kHeaderSize + nameLength;
            const std::uint64_t extraEnd = extra + extraLength;
            while (extra + 4 <= extraEnd) {
                const std::uint64_t id = readLe(bytes, extra, 2);
                const std::uint64_t size = readLe(bytes, extra + 2, 2);
                if (extra + 4 + size > extraEnd) break;
                if (id == 0x0001 && size >= 8) {
                    header.uncompressedSize = readLe(bytes, extra + 4, 8);
                    break;
                }
                extra += 4 + size;
            }
        }
        directory.headers.push_back(std::move(header));
        at += total;
    }
    return directory;
}

}  // namespace vd
