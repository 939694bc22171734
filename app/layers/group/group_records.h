// The small records a group carries besides its children. Their readers never fail: a record
// they cannot use reads as none.
#pragma once

#include "framework/values/json.h"

#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vd {

enum class FrameFitMode : uint8_t { cover, contain };
// The order is that of the border name table, which is indexed by these values.
enum class FrameBorderStyle : uint8_t { solid, dashed, shortDashed, dotted };

// The reader does not fall back on the default width or colour: both must be in the JSON. Only the
// style may be left out.
struct FrameBorder {
    FrameBorderStyle style = FrameBorderStyle::solid;
    double width = 1;              // 1..50 when read
    uint32_t color = 0xFF000000u;  // ARGB

    bool operator==(const FrameBorder& other) const = default;
    size_t hash() const;
    Json toJson() const;
    static std::optional<FrameBorder> fromJson(const Json& json);
};

enum class LaurelStyle : uint8_t { classic, slim, olive };

// The ranges are held by copyWith and by fromJson, which uses it. Filling the fields directly
// skips the clamping.
struct LaurelSpec {
    LaurelStyle style = LaurelStyle::classic;
    int leafPairs = 7;             // 3..12
    double curve = 0.55;           // 0..1
    double gap = 0.25;             // 0..2
    double heightScale = 1.25;     // 0.6..2.5
    double tilt = 0;               // -45..45 degrees
    uint32_t color = 0xFF3A3A3Au;  // ARGB

    // Clamps the ranged fields.
    LaurelSpec copyWith(std::optional<LaurelStyle> style = std::nullopt, std::optional<int> leafPairs = std::nullopt,
                        std::optional<double> curve = std::nullopt, std::optional<double> gap = std::nullopt,
                        std::optional<double> heightScale = std::nullopt, std::optional<double> tilt = std::nullopt,
                        std::optional<uint32_t> color = std::nullopt) const;
    bool operator==(const LaurelSpec& other) const = default;
    size_t hash() const;
    Json toJson() const;
    static std::optional<LaurelSpec> fromJson(const Json& json);
};

// These values index the table of stored names, so a new source needs a name at the same position.
enum class SkySourceKind : uint8_t { bundled, cloud, stock, userFile };

// Where a sky picture comes from; stored only, never fetched here.
struct SkyAssetRef {
    SkySourceKind kind = SkySourceKind::bundled;
    std::string id;
    std::string location;
    // Absent and empty are different states for the optional strings here: an empty one is written
    // to JSON, an absent one is not.
    std::optional<std::string> sha256{};
    std::optional<int64_t> byteCount{};
    std::optional<std::string> attributionName{};
    std::optional<std::string> attributionUrl{};

    bool operator==(const SkyAssetRef& other) const = default;
    size_t hash() const;
    Json toJson() const;
    static std::optional<SkyAssetRef> fromJson(const Json& json);
};

// The defaults of the numbers and the flip are also what a missing JSON key means, and the writer
// omits fields equal to them.
struct SkyReplacementSpec {
    std::optional<SkyAssetRef> skyAsset{};
    // Left, top, width and height, stored as a four-number array; a crop that was read has a
    // positive width and height.
    std::optional<QRectF> skyCrop{};
    bool skyFlipH = false;
    double shiftEdge = 0;
    double fadeEdge = 2;
    int64_t contractExpand = 0;
    double harmonizeStrength = 0.5;
    std::string skyLayerId;         // not empty
    std::string foregroundLayerId;  // not empty

    // Not defaulted, because the crop needs an exact comparison that QRectF does not give.
    bool operator==(const SkyReplacementSpec& other) const;
    size_t hash() const;
    Json toJson() const;
    static std::optional<SkyReplacementSpec> fromJson(const Json& json);
};

struct MockupInfo {
    std::string templateId;  // not empty
    // Reads as 0 when the JSON has no usable number.
    int64_t rev = 0;

    bool operator==(const MockupInfo& other) const = default;
    size_t hash() const;
    Json toJson() const;
    static std::optional<MockupInfo> fromJson(const Json& json);
};

}  // namespace vd
