// How the fixed-width text layers of a page flow around a layer that carries this setting: the
// shape of the obstacle, the distance kept from it and the sides text may run on.
#pragma once

#include "framework/values/json.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace vd {

enum class TextWrapMode {
    boundingBox,  // the layer's bounds rectangle
    contour,      // the layer's outline, else its bounds rectangle
    jumpObject,   // the bounds rectangle, blocking the text box's whole width beside it
};

enum class TextWrapSide { both, left, right, largest };

std::string_view textWrapModeName(TextWrapMode mode);
std::string_view textWrapSideName(TextWrapSide side);

struct TextWrap {
    static constexpr double kDefaultOffset = 12;

    TextWrapMode mode = TextWrapMode::boundingBox;
    // Kept on every edge, in document units; may be negative.
    double offset = kDefaultOffset;
    // Top, left, bottom and right distances; when present they replace `offset`.
    std::optional<std::array<double, 4>> edges{};
    TextWrapSide side = TextWrapSide::both;

    // `edges`, else `offset` on all four edges (top, left, bottom, right).
    std::array<double, 4> resolvedOffsets() const;

    // Throws std::invalid_argument for a non-finite offset or edge.
    TextWrap copyWith(std::optional<TextWrapMode> mode = std::nullopt, std::optional<double> offset = std::nullopt,
                      std::optional<std::array<double, 4>> edges = std::nullopt,
                      std::optional<TextWrapSide> side = std::nullopt, bool clearEdges = false) const;

    bool operator==(const TextWrap&) const = default;
    size_t hash() const;

    // "mode", "offset" always; "edges" when present; "side" unless both.
    Json toJson() const;
    // Never fails: anything but a map with a known "mode" gives no wrap, and unusable members
    // take their defaults (offset 12, no edges, both sides).
    static std::optional<TextWrap> fromJson(const Json& json);
};

}  // namespace vd
