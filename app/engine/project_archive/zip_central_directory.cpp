/*
 * Finds a zip's end record by searching backwards from the last byte, takes the directory's place
 * and entry count from it, or from its zip64 counterpart, and then walks the headers in order.
 * Offsets stay those of the whole archive, and a small view with a base turns them into positions
 * in the bytes held, so a tail is enough. Bounds are tested before the bytes are read, and a
 * failed test ends the walk with the headers gathered so far.
 */
#include "engine/project_archive/zip_central_directory.h"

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

// The archive's bytes from `base` to its end; offsets are the archive's own.
struct Tail {
    std::string_view bytes;
    std::uint64_t base = 0;

    std::uint64_t end() const { return base + bytes.size(); }
    // Subtracts instead of adding offset and count, so huge values from a damaged file cannot wrap
    // round and pass. With base 1000 and 100 bytes, offset 1090 fits a count of 10 but not 11.
    bool fits(std::uint64_t offset, std::uint64_t count) const {
        return offset >= base && offset - base <= bytes.size() && count <= bytes.size() - (offset - base);
    }
    // Little-endian; callers check the bounds first.
    std::uint64_t readLe(std::uint64_t offset, int width) const {
        // Starts at the highest byte, so the bytes 34 12 give 0x1234; the cast keeps bytes above
        // 0x7F from being sign-extended into the value.
        std::uint64_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bytes[offset - base + i]);
        return value;
    }
    std::string_view slice(std::uint64_t offset, std::uint64_t count) const {
        return bytes.substr(offset - base, count);
    }
};

// The offset of the end record: the last signature whose comment length reaches the end exactly,
// else the last signature at all.
std::optional<std::uint64_t> findEndRecord(const Tail& tail) {
    if (tail.bytes.size() < kEndSize) return std::nullopt;
    const std::uint64_t last = tail.end() - kEndSize;
    // The comment length is a 16-bit field, so the record starts at most 65535 bytes before the
    // last place it could fit.
    const std::uint64_t lowest = last > kMaxComment ? last - kMaxComment : 0;
    const std::uint64_t first = std::max(lowest, tail.base);
    std::optional<std::uint64_t> loose;
    // The test comes before the decrement, so the body sees last down to first inclusive and the
    // loop still ends when first is 0.
    for (std::uint64_t offset = last + 1; offset-- > first;) {
        if (tail.readLe(offset, 4) != kEndSignature) continue;
        // In a 100-byte archive with a 5-byte comment the record sits at 73, since 73 + 22 + 5 =
        // 100. A signature that merely occurs inside a comment usually fails this sum.
        if (offset + kEndSize + tail.readLe(offset + 20, 2) == tail.end()) return offset;
        if (!loose) loose = offset;
    }
    return loose;
}

}  // namespace

ZipCentralDirectory ZipCentralDirectory::read(std::string_view bytes, std::uint64_t base) {
    const Tail tail{bytes, base};
    ZipCentralDirectory directory;
    const std::optional<std::uint64_t> end = findEndRecord(tail);
    if (!end) return directory;
    directory.hasEndRecord = true;
    directory.disk = static_cast<std::uint32_t>(tail.readLe(*end + 4, 2));
    directory.directoryDisk = static_cast<std::uint32_t>(tail.readLe(*end + 6, 2));
    directory.declaredEntries = tail.readLe(*end + 10, 2);
    std::uint64_t directoryOffset = tail.readLe(*end + 16, 4);
    directory.directoryStart = directoryOffset;

    // A zip64 archive keeps the real figures in its own end record, found through the locator.
    if (*end >= 20 && tail.fits(*end - 20, 20) && tail.readLe(*end - 20, 4) == kZip64LocatorSignature) {
        const std::uint64_t zip64End = tail.readLe(*end - 20 + 8, 8);
        // Set before the record is looked at, so when it lies ahead of the bytes held, the result
        // still says how far back they must reach.
        directory.directoryStart = zip64End;
        if (tail.fits(zip64End, 56) && tail.readLe(zip64End, 4) == kZip64EndSignature) {
            directory.disk = static_cast<std::uint32_t>(tail.readLe(zip64End + 16, 4));
            directory.directoryDisk = static_cast<std::uint32_t>(tail.readLe(zip64End + 20, 4));
            directory.declaredEntries = tail.readLe(zip64End + 32, 8);
            directoryOffset = tail.readLe(zip64End + 48, 8);
            directory.directoryStart = std::min(directoryOffset, zip64End);
        }
    }

    std::uint64_t at = directoryOffset;
    // Each header takes at least 46 bytes, so the bytes bound the count whatever is declared.
    const std::uint64_t possible = bytes.size() / kHeaderSize;
    directory.headers.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(directory.declaredEntries, possible)));
    for (std::uint64_t i = 0; i < directory.declaredEntries; ++i) {
        if (!tail.fits(at, kHeaderSize) || tail.readLe(at, 4) != kHeaderSignature) break;
        const std::uint64_t nameLength = tail.readLe(at + 28, 2);
        const std::uint64_t extraLength = tail.readLe(at + 30, 2);
        const std::uint64_t commentLength = tail.readLe(at + 32, 2);
        const std::uint64_t total = kHeaderSize + nameLength + extraLength + commentLength;
        // The lengths come from the header itself, so the whole entry is checked again before its
        // name and extra field are read.
        if (!tail.fits(at, total)) break;
        ZipDirectoryHeader header;
        header.versionMadeBy = static_cast<std::uint16_t>(tail.readLe(at + 4, 2));
        header.uncompressedSize = tail.readLe(at + 24, 4);
        header.externalAttributes = static_cast<std::uint32_t>(tail.readLe(at + 38, 4));
        header.name.assign(tail.slice(at + kHeaderSize, nameLength));
        if (header.uncompressedSize == 0xFFFFFFFFu) {
            // The zip64 extra field holds the real size first.
            std::uint64_t extra = at + kHeaderSize + nameLength;
            const std::uint64_t extraEnd = extra + extraLength;
            while (extra + 4 <= extraEnd) {
                const std::uint64_t id = tail.readLe(extra, 2);
                const std::uint64_t size = tail.readLe(extra + 2, 2);
                // Stepping by each field's own size could leave the extra area, so an overlong
                // field ends the search and the size stays 0xFFFFFFFF.
                if (extra + 4 + size > extraEnd) break;
                if (id == 0x0001 && size >= 8) {
                    header.uncompressedSize = tail.readLe(extra + 4, 8);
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
