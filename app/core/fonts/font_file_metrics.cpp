/*
 * Measures glyph ink, side bearings and face style straight from the big-endian tables of a font
 * file. The two glyph parsers follow one path: check the version, map the tables, obtain a
 * character lookup, then build GlyphTables and query it by code point. Distances are divided by
 * the units per em, so results are fractions of the font size. A std::exception thrown on the way
 * ends as an empty result.
 */
#include "core/fonts/font_file_metrics.h"

#include "core/fonts/sfnt_reader.h"

#include <algorithm>
#include <array>

namespace vd {
namespace {

// The TrueType glyph tables of one font, read lazily through the bounded view.
class GlyphTables {
  public:
    // Needs all seven tables that hasGlyphTables checks, since at() throws for an absent one. The
    // view is kept by reference and must outlive this object.
    GlyphTables(const SfntView& view, const std::map<std::uint32_t, std::uint64_t>& t, CmapLookup cmap)
        : _view(view), _cmap(std::move(cmap)) {
        const std::uint64_t head = t.at(sfntTag("head"));
        unitsPerEm = view.u16(head + 18);
        _longLoca = view.i16(head + 50) == 1;
        _numGlyphs = view.u16(t.at(sfntTag("maxp")) + 4);
        _hMetrics = view.u16(t.at(sfntTag("hhea")) + 34);
        _hmtx = t.at(sfntTag("hmtx"));
        _loca = t.at(sfntTag("loca"));
        _glyf = t.at(sfntTag("glyf"));
    }

    double unitsPerEm = 0;
    bool hasMetrics() const { return _hMetrics > 0 && unitsPerEm > 0; }
    std::uint32_t glyphOf(std::uint32_t c) const { return _cmap(c); }
    // Glyph 0 is the font's missing-glyph shape, so a code point that leads to it counts as
    // unmapped.
    bool mapped(std::uint32_t c) const {
        const std::uint32_t g = glyphOf(c);
        return g >= 1 && g < _numGlyphs;
    }
    // The glyph's outline record, when it has one.
    std::optional<std::uint64_t> outline(std::uint32_t c) const {
        const std::uint32_t g = glyphOf(c);
        if (g < 1 || g >= _numGlyphs) return std::nullopt;
        const std::uint64_t at = locaAt(g);
        // A glyph's data ends where the next one's begins; equal offsets mean no outline, as for a
        // space.
        if (!(at < locaAt(g + 1))) return std::nullopt;
        return _glyf + at;
    }
    std::uint32_t advanceOf(std::uint32_t c) const {
        // Glyphs beyond the last full metrics entry share its advance: with 3 entries, glyph 10
        // uses entry 2. Call hasMetrics first, because a count of 0 would wrap around here.
        const std::uint64_t g = std::min<std::uint64_t>(glyphOf(c), _hMetrics - 1);
        return _view.u16(_hmtx + 4 * g);
    }

  private:
    std::uint64_t locaAt(std::uint64_t g) const {
        // The short format stores half the byte offset, so a stored 50 means byte 100; the long
        // format stores the offset itself.
        return _longLoca ? std::uint64_t(_view.u32(_loca + 4 * g)) : 2 * std::uint64_t(_view.u16(_loca + 2 * g));
    }

    const SfntView& _view;
    CmapLookup _cmap;
    bool _longLoca = false;
    std::uint32_t _numGlyphs = 0;
    std::uint32_t _hMetrics = 0;
    std::uint64_t _hmtx = 0, _loca = 0, _glyf = 0;
};

bool hasGlyphTables(const std::map<std::uint32_t, std::uint64_t>& t) {
    static constexpr std::uint32_t kTags[] = {sfntTag("head"), sfntTag("cmap"), sfntTag("loca"), sfntTag("glyf"),
                                              sfntTag("maxp"), sfntTag("hhea"), sfntTag("hmtx")};
    return std::ranges::all_of(kTags, [&](std::uint32_t tag) { return t.contains(tag); });
}

// Visits printable ASCII first, then the accented Latin and combining-mark ranges; accentedOnly
// starts at the second range.
template <typename F>
void forBasicAndAccented(F&& f, bool accentedOnly = false) {
    static constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 4> ranges{
        {{33, 126}, {192, 591}, {768, 879}, {7680, 7935}}};
    for (size_t r = accentedOnly ? 1 : 0; r < ranges.size(); ++r)
        for (std::uint32_t c = ranges[r].first; c <= ranges[r].second; ++c) f(c);
}

FontInkTop inkOf(const SfntView& view, const GlyphTables& g, double otherTop, double os2Cap) {
    FontInkTop ink{0, 0, otherTop, true, 0, 0};
    // One unmapped Vietnamese letter clears the flag and ends the loop.
    for (std::uint32_t c = 7840; c <= 7929 && ink.fullAccents; ++c) ink.fullAccents = g.mapped(c);
    const auto yMaxOf = [&](std::uint32_t c) -> std::optional<int> {
        const auto at = g.outline(c);
        // An outline record starts with the contour count, then xMin, yMin, xMax and yMax, two
        // bytes each, which puts yMax at 8.
        return at ? std::optional<int>(view.i16(*at + 8)) : std::nullopt;
    };
    const auto groupMax = [&](bool accented) {
        std::optional<int> top;
        forBasicAndAccented(
            [&](std::uint32_t c) {
                if (!accented && c > 126) return;
                // Starting from the first value found rather than 0 keeps a negative top when all
                // the glyphs lie below the baseline.
                if (const auto y = yMaxOf(c)) top = std::max(top.value_or(*y), *y);
            },
            accented);
        return top ? *top / g.unitsPerEm : 0.0;
    };
    ink.basicTop = groupMax(false);
    ink.accentedTop = groupMax(true);
    double side = 0;
    forBasicAndAccented([&](std::uint32_t c) {
        const auto at = g.outline(c);
        if (!at) return;
        const double advance = g.advanceOf(c);
        // Zero-advance glyphs, such as combining marks, are drawn over a neighbour and would
        // inflate the side reach.
        if (advance == 0) return;
        // Keeps the furthest reach past either edge of the advance. With xMin -20, xMax 530 and
        // advance 500, the right side gives 30 and the left 20, so 30 is kept, or 0.03 at 1000
        // units per em.
        side = std::max({side, view.i16(*at + 6) - advance, -double(view.i16(*at + 2))});
    });
    ink.side = side / g.unitsPerEm;
    const auto h = yMaxOf(72);
    // Code point 72 is H, whose flat top gives the cap height; without a usable outline the OS/2
    // value stands in.
    ink.capHeight = h && *h > 0 ? *h / g.unitsPerEm : os2Cap;
    return ink;
}

}  // namespace

std::optional<FontInkTop> parseFontInkTop(std::string_view bytes) {
    try {
        const SfntView view(bytes);
        const std::uint64_t start = sfntFontStart(view);
        const std::uint32_t version = view.u32(start);
        if (version != 0x00010000u && version != sfntTag("true") && version != sfntTag("OTTO")) return std::nullopt;
        const auto tables = sfntTables(view, start);
        const auto head = tables.find(sfntTag("head"));
        if (head == tables.end()) return std::nullopt;
        const double units = view.u16(head->second + 18);
        if (units == 0) return std::nullopt;
        const double otherTop = view.i16(head->second + 42) / units;
        double os2Cap = 0;
        // The cap height field at offset 88 exists only from OS/2 version 2 on; for older tables
        // the value stays 0.
        if (const auto os2 = tables.find(sfntTag("OS/2")); os2 != tables.end() && view.u16(os2->second) >= 2)
            os2Cap = view.i16(os2->second + 88) / units;
        // Also the answer for a font whose character map or horizontal metrics cannot be used, so
        // it still gets its bounding-box top.
        const FontInkTop outlineless{otherTop, otherTop, otherTop, true, 0.25, os2Cap};
        if (!hasGlyphTables(tables)) return outlineless;
        auto cmap = fontCmapLookup(view, tables.at(sfntTag("cmap")));
        if (!cmap) return outlineless;
        const GlyphTables glyphs(view, tables, std::move(*cmap));
        if (!glyphs.hasMetrics()) return outlineless;
        return inkOf(view, glyphs, otherTop, os2Cap);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Unlike parseFontInkTop it has no substitute for missing outlines and returns none. Code points
// without an outline or with a zero advance are left out of the map, so callers must expect gaps.
std::optional<std::map<std::uint32_t, GlyphBearing>> parseGlyphBearings(std::string_view bytes,
                                                                      std::span<const std::uint32_t> codePoints) {
    try {
        const SfntView view(bytes);
        const std::uint64_t start = sfntFontStart(view);
        const std::uint32_t version = view.u32(start);
        if (version != 0x00010000u && version != sfntTag("true")) return std::nullopt;
        const auto tables = sfntTables(view, start);
        if (!hasGlyphTables(tables)) return std::nullopt;
        auto cmap = fontCmapLookup(view, tables.at(sfntTag("cmap")));
        if (!cmap) return std::nullopt;
        const GlyphTables glyphs(view, tables, std::move(*cmap));
        if (!glyphs.hasMetrics()) return std::nullopt;
        std::map<std::uint32_t, GlyphBearing> bearings;
        for (const std::uint32_t c : codePoints) {
            const auto at = glyphs.outline(c);
            if (!at) continue;
            const double advance = glyphs.advanceOf(c);
            if (advance == 0) continue;
            // With xMin 50, xMax 470, advance 500 and 1000 units per em, left is 0.05 and right
            // 0.03; ink past an edge makes that side negative.
            bearings[c] = GlyphBearing{view.i16(*at + 2) / glyphs.unitsPerEm,
                                       (advance - view.i16(*at + 6)) / glyphs.unitsPerEm};
        }
        return bearings;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<FaceStyle> parseFaceStyle(std::string_view bytes) {
    try {
        const SfntView view(bytes);
        const std::uint64_t start = sfntFontStart(view);
        const auto tables = sfntTables(view, start, true);
        const auto os2 = tables.find(sfntTag("OS/2"));
        if (os2 == tables.end()) return std::nullopt;
        // Weight is the number at offset 4 of OS/2; italic is the lowest bit of the selection
        // flags at offset 62.
        return FaceStyle{view.u16(os2->second + 4), (view.u16(os2->second + 62) & 1) != 0};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace vd
