// The system's own minimal reader of ICC profiles: the header's colour space and connection
// space, the tag table and the description. Tag contents are read by the curve and table
// readers through the tag map. The bytes are untrusted: parse answers none, never throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vd {

struct IccTag {
    uint64_t offset = 0;  // from the start of the stripped bytes
    uint64_t size = 0;
    bool operator==(const IccTag&) const = default;
};

class IccProfile {
  public:
    // None for no "acsp" at 36 (or at 38, dropping a 2-byte APP2 chunk prefix), fewer than 132
    // bytes, more than 256 tags, a table that does not fit, or a tag below 8 bytes or past the end.
    static std::optional<IccProfile> parse(std::string_view bytes);
    // The profile without an APP2 chunk prefix, or none when it is no profile.
    static std::optional<std::string_view> strip(std::string_view bytes);

    const std::string& bytes() const { return _bytes; }
    // Signature → place, in table order; a repeated signature keeps its first place and its last value.
    const std::vector<std::pair<std::string, IccTag>>& tags() const { return _tags; }
    std::optional<IccTag> tag(std::string_view signature) const;
    const std::string& colorSpace() const { return _colorSpace; }
    const std::string& pcs() const { return _pcs; }
    const std::string& description() const { return _description; }

  private:
    std::string _bytes;
    std::vector<std::pair<std::string, IccTag>> _tags;
    std::string _colorSpace;
    std::string _pcs;
    std::string _description;
};

// 64-bit FNV-1a of the stripped profile (of the input unchanged when it is no profile), as 16
// lower-case hexadecimal digits: the name of a user CMYK profile.
std::string iccContentHash(std::string_view bytes);

}  // namespace vd
