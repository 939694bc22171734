/*
 * Reads font table directories, answers embedding and face-name questions, and rebuilds one face
 * of a collection as a font file of its own. Every read goes through TableReader, which throws
 * FontFormatError when a range leaves the buffer; readFsType turns that into an empty result,
 * while the face and directory functions let it reach the caller. To extract a face by name,
 * faceIndexForPostScriptName supplies the index that extractCollectionFace takes.
 */
#include "core/fonts/font_file_tables.h"

#include <vector>

namespace vd {
namespace {

// Packs four characters with the first in the highest byte, matching a big-endian read: "ttcf"
// gives 0x74746366.
constexpr uint32_t tagOf(const char (&tag)[5]) {
    return uint32_t(uint8_t(tag[0])) << 24 | uint32_t(uint8_t(tag[1])) << 16 | uint32_t(uint8_t(tag[2])) << 8 |
           uint32_t(uint8_t(tag[3]));
}

constexpr uint32_t kCollectionTag = tagOf("ttcf");

bool acceptedSfntVersion(uint32_t version) {
    return version == 0x00010000u || version == tagOf("OTTO") || version == tagOf("true");
}

class TableReader {
  public:
    explicit TableReader(std::string_view bytes) : _bytes(bytes) {}

    uint64_t size() const { return _bytes.size(); }
    std::string_view bytes() const { return _bytes; }

    void need(uint64_t offset, uint64_t count) const {
        // Subtracting instead of adding offset and count avoids overflow. With 10 bytes, offset 8
        // and count 4, 4 exceeds the 2 left and it throws.
        if (offset > _bytes.size() || count > _bytes.size() - offset)
            throw FontFormatError("Font data truncated: need " + std::to_string(count) + " bytes at " +
                                  std::to_string(offset) + ", have " + std::to_string(_bytes.size()));
    }
    uint16_t u16(uint64_t offset) const {
        need(offset, 2);
        return uint16_t(uint8_t(_bytes[offset]) << 8 | uint8_t(_bytes[offset + 1]));
    }
    uint32_t u32(uint64_t offset) const {
        need(offset, 4);
        return uint32_t(u16(offset)) << 16 | u16(offset + 2);
    }

  private:
    std::string_view _bytes;
};

struct TableRecord {
    uint32_t tag = 0;
    uint32_t checksum = 0;
    uint64_t offset = 0;
    uint64_t length = 0;
};

// Checks the table's whole range as well as the record, so a returned record can be copied from
// directly. Offsets count from the start of the buffer, also for a face inside a collection.
TableRecord readRecord(const TableReader& reader, uint64_t at) {
    TableRecord record{reader.u32(at), reader.u32(at + 4), reader.u32(at + 8), reader.u32(at + 12)};
    reader.need(record.offset, record.length);
    return record;
}

// The directory has a 12-byte header, then 16 bytes per table. The first matching tag wins, and
// only that record has its table range checked.
std::optional<TableRecord> findTable(const TableReader& reader, uint64_t offsetTable, uint32_t tag) {
    const uint64_t count = reader.u16(offsetTable + 4);
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t at = offsetTable + 12 + 16 * i;
        if (reader.u32(at) == tag) return readRecord(reader, at);
    }
    return std::nullopt;
}

// Picks one to four bytes by size: 0x110 gives C4 90.
void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Big-endian UTF-16 as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const TableReader& reader, uint64_t start, uint64_t length) {
    std::string out;
    for (uint64_t i = 0; i < length; i += 2) {
        uint32_t unit = reader.u16(start + i);
        // The length test keeps the second half of a pair inside this string, so a high surrogate
        // at its end is not joined to bytes that follow.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 2 < length) {
            const uint32_t low = reader.u16(start + i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half carries 10 bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
    }
    return out;
}

// Mac Roman agrees with ASCII only below 0x80; higher bytes become U+FFFD instead of being mapped.
std::string macRomanAsciiToUtf8(const TableReader& reader, uint64_t start, uint64_t length) {
    std::string out;
    for (uint64_t i = 0; i < length; ++i) {
        reader.need(start + i, 1);
        const auto byte = uint8_t(reader.bytes()[start + i]);
        appendUtf8(out, byte < 0x80 ? byte : 0xFFFD);
    }
    return out;
}

// Whether the naming table carries this PostScript name; names are decoded one at a time and
// the search stops at the first match.
bool namesInclude(const TableReader& reader, const TableRecord& names, std::string_view wanted) {
    const uint64_t table = names.offset;
    const uint64_t count = reader.u16(table + 2);
    // String offsets in the 12-byte records are relative to this storage area, not to the table's
    // start.
    const uint64_t storage = table + reader.u16(table + 4);
    for (uint64_t k = 0; k < count; ++k) {
        const uint64_t record = table + 6 + 12 * k;
        // Name identifier 6 is the PostScript name.
        if (reader.u16(record + 6) != 6) continue;
        const uint16_t platform = reader.u16(record), encoding = reader.u16(record + 2);
        const uint64_t length = reader.u16(record + 8), start = storage + reader.u16(record + 10);
        // Runs before the encoding is looked at, so a PostScript name outside the buffer throws
        // even if its platform would be skipped.
        reader.need(start, length);
        if (platform == 3 && encoding == 1) {
            // UTF-16 needs an even length; with an odd one the decoder's last read would take a
            // byte beyond the string.
            if (length % 2 == 0 && utf16ToUtf8(reader, start, length) == wanted) return true;
        } else if (platform == 1 && encoding == 0) {
            if (macRomanAsciiToUtf8(reader, start, length) == wanted) return true;
        }
    }
    return false;
}

void requireCollection(const TableReader& reader) {
    // The size test comes first so that very short data is reported as not being a collection
    // rather than as truncated.
    if (reader.size() < 4 || reader.u32(0) != kCollectionTag) throw FontFormatError("Not a font collection");
}

// Rounds up to a multiple of 4: 13 becomes 16 and 16 stays.
uint64_t alignedTo4(uint64_t value) { return (value + 3) & ~uint64_t(3); }

void putU16(std::string& out, uint64_t at, uint16_t value) {
    out[at] = char(value >> 8);
    out[at + 1] = char(value & 0xFF);
}

void putU32(std::string& out, uint64_t at, uint32_t value) {
    putU16(out, at, uint16_t(value >> 16));
    putU16(out, at + 2, uint16_t(value & 0xFFFF));
}

}  // namespace

std::optional<int64_t> readFsType(std::string_view bytes) {
    try {
        const TableReader reader(bytes);
        if (!acceptedSfntVersion(reader.u32(0))) return std::nullopt;
        const std::optional<TableRecord> os2 = findTable(reader, 0, tagOf("OS/2"));
        // The embedding flags occupy bytes 8 and 9 of OS/2, hence the minimum length of 10.
        if (!os2 || os2->length < 10) return std::nullopt;
        return reader.u16(os2->offset + 8);
    } catch (const FontFormatError&) {
        return std::nullopt;
    }
}

// Refuses when either the restricted-licence bit 0x0002 or the bitmap-only bit 0x0200 is set;
// other bits are ignored, so 0x0008 passes.
bool fsTypeAllowsEmbedding(int64_t fsType) {
    return (fsType & 0x0002) == 0 && (fsType & 0x0200) == 0;
}

bool isFontCollection(std::string_view bytes) {
    return bytes.size() >= 4 && bytes.substr(0, 4) == "ttcf";
}

// An empty result means that no face carries the name; data that is not a collection, or is cut
// short, throws instead.
std::optional<int> faceIndexForPostScriptName(std::string_view bytes, std::string_view postScriptName) {
    const TableReader reader(bytes);
    requireCollection(reader);
    const uint64_t fonts = reader.u32(8);
    // Checks the whole list of face offsets before any face is searched.
    reader.need(12, 4 * fonts);
    for (uint64_t i = 0; i < fonts; ++i) {
        const std::optional<TableRecord> names = findTable(reader, reader.u32(12 + 4 * i), tagOf("name"));
        if (names && namesInclude(reader, *names, postScriptName)) return int(i);
    }
    return std::nullopt;
}

std::string extractCollectionFace(std::string_view bytes, int64_t faceIndex) {
    const TableReader reader(bytes);
    requireCollection(reader);
    const uint64_t fonts = reader.u32(8);
    if (faceIndex < 0 || uint64_t(faceIndex) >= fonts)
        throw FontFormatError("Face " + std::to_string(faceIndex) + " out of range (0.." +
                              std::to_string(int64_t(fonts) - 1) + ")");
    const uint64_t offsetTable = reader.u32(12 + 4 * uint64_t(faceIndex));
    const uint32_t version = reader.u32(offsetTable);
    if (!acceptedSfntVersion(version)) throw FontFormatError("Collection face is not an sfnt");
    const uint64_t count = reader.u16(offsetTable + 4);
    std::vector<TableRecord> records;
    records.reserve(count);
    const uint64_t header = 12 + 16 * count;
    uint64_t total = header;
    for (uint64_t i = 0; i < count; ++i) {
        records.push_back(readRecord(reader, offsetTable + 12 + 16 * i));
        total += records.back().length;
    }
    // Faces may share tables and records may overlap, so each can be in range while their sum is
    // huge. This bounds the sum before the output is allocated.
    if (total > reader.size())
        throw FontFormatError("Face " + std::to_string(faceIndex) + " claims " + std::to_string(total) +
                              " bytes in a " + std::to_string(reader.size()) + "-byte collection");
    std::vector<uint64_t> placed;
    placed.reserve(count);
    uint64_t end = header;
    for (const TableRecord& record : records) {
        // Tables start on 4-byte boundaries. With two tables the header takes 44 bytes; a first
        // table of 10 bytes ends at 54, so the second starts at 56.
        placed.push_back(alignedTo4(end));
        end = placed.back() + record.length;
    }
    // Zero filling supplies the padding between tables, which the copies below do not touch.
    std::string out(alignedTo4(end), '\0');
    putU32(out, 0, version);
    putU16(out, 4, uint16_t(count));
    // These three search fields depend only on the table count, which is unchanged, so they are
    // copied as they are.
    for (uint64_t field = 6; field < 12; field += 2) putU16(out, field, reader.u16(offsetTable + field));
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t at = 12 + 16 * i;
        putU32(out, at, records[i].tag);
        putU32(out, at + 4, records[i].checksum);
        // Only the offset differs from the source record, because the table has moved within the
        // new file.
        putU32(out, at + 8, uint32_t(placed[i]));
        putU32(out, at + 12, uint32_t(records[i].length));
        bytes.substr(records[i].offset, records[i].length).copy(out.data() + placed[i], records[i].length);
    }
    return out;
}

// Accepts a single font with at least one table and throws otherwise; a collection fails the
// version test. Table contents are not examined.
void checkSfntDirectory(std::string_view bytes) {
    const TableReader reader(bytes);
    if (!acceptedSfntVersion(reader.u32(0))) throw FontFormatError("Not a single font file");
    const uint64_t count = reader.u16(4);
    if (count == 0) throw FontFormatError("Font has no tables");
    // Called for its range checks alone; the record is dropped.
    for (uint64_t i = 0; i < count; ++i) readRecord(reader, 12 + 16 * i);
}

}  // namespace vd
