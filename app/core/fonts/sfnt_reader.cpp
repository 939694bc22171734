/*
 * Decodes the big-endian structure of a font file: where the font starts, where its tables lie,
 * and which glyph a code point maps to. Multi-byte reads pass through SfntView::need, so a bad
 * offset ends in an exception. A caller goes from the font start to the table directory, then
 * hands the cmap offset to fontCmapLookup, whose result reads the font bytes at each call; the
 * buffer must outlive it.
 */
#include "core/fonts/sfnt_reader.h"

#include <limits>

namespace vd {

void SfntView::need(std::uint64_t offset, std::uint64_t count) const {
    // Subtracting avoids a sum that could wrap around. With 10 bytes, offset 8 and count 4, 4
    // exceeds the 2 left and it throws.
    if (offset > _bytes.size() || count > _bytes.size() - offset) throw SfntReadError("Font data truncated");
}

std::uint16_t SfntView::u16(std::uint64_t offset) const {
    need(offset, 2);
    return std::uint16_t(std::uint8_t(_bytes[offset]) << 8 | std::uint8_t(_bytes[offset + 1]));
}

std::int16_t SfntView::i16(std::uint64_t offset) const { return std::int16_t(u16(offset)); }

std::uint32_t SfntView::u32(std::uint64_t offset) const {
    need(offset, 4);
    return std::uint32_t(u16(offset)) << 16 | u16(offset + 2);
}

std::uint64_t sfntFontStart(const SfntView& view) {
    return view.u32(0) == sfntTag("ttcf") ? view.u32(12) : 0;
}

// Takes only each record's offset; the table's length is not read, and its extent is not checked
// here.
std::map<std::uint32_t, std::uint64_t> sfntTables(const SfntView& view, std::uint64_t fontStart, bool firstWins) {
    const std::uint64_t count = view.u16(fontStart + 4);
    view.need(fontStart + 12, count * 16);
    std::map<std::uint32_t, std::uint64_t> tables;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t record = fontStart + 12 + 16 * i;
        const std::uint32_t tag = view.u32(record);
        if (firstWins && tables.contains(tag)) continue;
        tables[tag] = view.u32(record + 8);
    }
    return tables;
}

namespace {

// The binary search relies on groups sorted by code point. A group from 0x41 to 0x5A starting at
// glyph 36 maps 0x43 to 38.
CmapLookup format12(SfntView view, std::uint64_t table) {
    const std::uint64_t groups = view.u32(table + 12);
    view.need(table + 16, groups * 12);
    return [view, table, groups](std::uint32_t c) -> std::uint32_t {
        std::uint64_t lo = 0, hi = groups;
        while (lo < hi) {
            const std::uint64_t mid = lo + (hi - lo) / 2;
            const std::uint64_t group = table + 16 + 12 * mid;
            const std::uint32_t start = view.u32(group), end = view.u32(group + 4);
            if (c < start)
                hi = mid;
            else if (c > end)
                lo = mid + 1;
            else
                return std::uint32_t(std::uint64_t(view.u32(group + 8)) + (c - start));
        }
        return 0;
    };
}

CmapLookup format4(SfntView view, std::uint64_t table) {
    const std::uint64_t segX2 = view.u16(table + 6);
    // Two padding bytes sit between the end codes and the start codes, hence 16 and not 14.
    const std::uint64_t ends = table + 14, starts = table + 16 + segX2, deltas = starts + segX2,
                        ranges = deltas + segX2;
    view.need(table, 16 + 4 * segX2);
    return [view, segX2, ends, starts, deltas, ranges](std::uint32_t c) -> std::uint32_t {
        if (c >= 0x10000) return 0;
        for (std::uint64_t s = 0; s < segX2; s += 2) {
            // End codes ascend, so the first segment ending at or after c is the only candidate;
            // if it starts later, c lies in a gap.
            if (view.u16(ends + s) < c) continue;
            const std::uint32_t start = view.u16(starts + s);
            if (start > c) return 0;
            const std::uint32_t delta = std::uint16_t(view.i16(deltas + s));
            const std::uint32_t range = view.u16(ranges + s);
            // The delta works modulo 65536: 0x41 with delta -29 gives glyph 36.
            if (range == 0) return (c + delta) & 0xFFFF;
            // The range offset counts bytes from its own position in the array. The glyph read may
            // lie past the block checked above, so u16 checks it again.
            const std::uint32_t glyph = view.u16(ranges + s + range + 2 * std::uint64_t(c - start));
            return glyph == 0 ? 0 : (glyph + delta) & 0xFFFF;
        }
        return 0;
    };
}

}  // namespace

std::optional<CmapLookup> fontCmapLookup(const SfntView& view, std::uint64_t cmapOffset) {
    const std::uint64_t records = view.u16(cmapOffset + 2);
    std::optional<std::uint64_t> twelve, four;
    for (std::uint64_t i = 0; i < records; ++i) {
        const std::uint64_t record = cmapOffset + 4 + 8 * i;
        const std::uint16_t platform = view.u16(record), encoding = view.u16(record + 2);
        if (!(platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))) continue;
        const std::uint64_t table = cmapOffset + view.u32(record + 4);
        const std::uint16_t format = view.u16(table);
        // Format 12 is preferred because it reaches code points above 0xFFFF.
        if (format == 12 && !twelve) twelve = table;
        if (format == 4 && !four) four = table;
    }
    if (twelve) return format12(view, *twelve);
    if (four) return format4(view, *four);
    return std::nullopt;
}

}  // namespace vd
