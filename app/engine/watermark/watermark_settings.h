// A document's watermark: a logo and a line of text stamped over the design when it is
// exported, at an anchor, at a free point or tiled in a rotated pattern.
#pragma once

#include "framework/values/json.h"

#include <QPointF>

#include <cstdint>
#include <optional>
#include <string>

namespace vd {

enum class WatermarkLayoutMode { anchor, tiled, free };

enum class WatermarkAnchor {
    topLeft,
    topCenter,
    topRight,
    centerLeft,
    center,
    centerRight,
    bottomLeft,
    bottomCenter,
    bottomRight
};

enum class WatermarkFontStyle { normal, italic };

struct WatermarkSettings {
    bool enabled = false;
    std::string text;
    std::optional<std::string> logoAssetId;
    WatermarkLayoutMode mode = WatermarkLayoutMode::anchor;
    WatermarkAnchor anchor = WatermarkAnchor::bottomRight;
    double marginFraction = 0.03;       // of the shorter side, anchor mode
    QPointF customPosition{0.5, 0.5};   // stamp centre as fractions of width and height, free mode
    double tileSpacingFraction = 0.25;  // of the shorter side, tiled mode
    double tileAngleDegrees = -30;
    double sizeFraction = 0.06;        // stamp height as a fraction of the shorter side
    double opacity = 0.7;              // used clamped to 0..1
    uint32_t textColor = 0xFFFFFFFFu;  // ARGB
    std::optional<std::string> fontFamily;
    int fontWeight = 500;  // 100..900 in steps of 100
    WatermarkFontStyle fontStyle = WatermarkFontStyle::normal;

    // Nothing a project needs to keep: off, no text and no logo.
    bool isDefault() const;
    // Something to paint: on, with text that is not only white space, or a logo.
    bool hasContent() const;

    WatermarkSettings copyWith(std::optional<std::optional<std::string>> logoAssetId = std::nullopt) const;

    bool operator==(const WatermarkSettings& other) const;
    size_t hash() const;

    Json toJson() const;
    // Throws std::invalid_argument when a member is present, not null and of another JSON type
    // (mode, anchor and fontStyle never fail: an unknown text takes the default).
    static WatermarkSettings fromJson(const Json& json);
};

}  // namespace vd
