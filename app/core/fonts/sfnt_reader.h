// A bounded reader of TrueType and OpenType files. Font bytes come from projects and users, so
// every read is checked against the buffer in 64-bit arithmetic and fails with SfntReadError.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace vd {

struct SfntReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SfntView {
  public:
    explicit SfntView(std::string_view bytes) : _bytes(bytes) {}

    std::uint64_t size() const { return _bytes.size(); }
    // Throws unless [offset, offset + count) lies inside the buffer.
    void need(std::uint64_t offset, std::uint64_t count) const;
    std::uint16_t u16(std::uint64_t offset) const;
    std::int16_t i16(std::uint64_t offset) const;
    std::uint32_t u32(std::uint64_t offset) const;

  private:
    std::string_view _bytes;
};

constexpr std::uint32_t sfntTag(const char (&tag)[5]) {
    return std::uint32_t(std::uint8_t(tag[0])) << 24 | std::uint32_t(std::uint8_t(tag[1])) << 16 |
           std::uint32_t(std::uint8_t(tag[2])) << 8 | std::uint32_t(std::uint8_t(tag[3]));
}

// Where the font starts: 0, or the first font of a collection.
std::uint64_t sfntFontStart(const SfntView& view);

// Tag -> table offset from the table directory at fontStart. A later record of a tag replaces
// an earlier one unless firstWins.
std::map<std::uint32_t, std::uint64_t> sfntTables(const SfntView& view, std::uint64_t fontStart,
                                                  bool firstWins = false);

using CmapLookup = std::function<std::uint32_t(std::uint32_t codePoint)>;

// Code point -> glyph index (0: none) from the first usable format 12, else format 4, subtable
// of the Unicode encodings; none without one. The lookup keeps the view's bytes referenced and
// throws SfntReadError on a read outside them.
std::optional<CmapLookup> fontCmapLookup(const SfntView& view, std::uint64_t cmapOffset);

}  // namespace vd
