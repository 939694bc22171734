// The side bearings of selected code points per font face (a family at a weight, upright or
// italic): built-in tables generated from the fonts that ship with the application, and faces
// learnt from registered font files. UI thread only.
#pragma once

#include "core/fonts/font_file_metrics.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The face key nearest to the weight, an italic mismatch counting 10000; the earlier key wins a
// tie. None for no keys.
std::optional<std::string> closestFaceKey(std::span<const std::string> keys, int weight, bool italic);

class GlyphBearings {
  public:
    static GlyphBearings& instance();

    std::optional<GlyphBearing> of(std::string_view family, std::uint32_t codePoint, bool italic, int weight);
    // Learns a TrueType face of the family under its own weight and style.
    void registerFont(std::string_view family, std::string_view bytes);

  private:
    using Face = std::map<std::uint32_t, GlyphBearing>;
    // Lower-cased family -> its faces by key, in the order they registered (it breaks ties).
    std::map<std::string, std::vector<std::pair<std::string, Face>>> _registered;
    std::map<std::string, Face> _unpacked;                            // "family|face"
};

}  // namespace vd
