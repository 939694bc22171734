// Tone curves: control points of one curve in the unit square, and the master curve with one
// curve per colour channel.
#pragma once

#include "framework/values/json.h"

#include <QPointF>

#include <cstddef>
#include <optional>
#include <vector>

namespace vd {

struct ToneCurve {
    // Stored as given: unclamped, unsorted; normalized() gives the form drawing uses.
    std::vector<QPointF> points{{0.0, 0.0}, {1.0, 1.0}};

    static const ToneCurve& identity();

    bool isIdentity() const;
    ToneCurve normalized() const;

    // Exact, point by point (QPointF's own == is fuzzy).
    bool operator==(const ToneCurve& other) const;
    size_t hash() const;

    Json toJson() const;
    // Fewer than two entries give the identity; an entry that is not a list of two numbers throws.
    static ToneCurve fromJson(const Json& list);
};

struct ToneCurves {
    ToneCurve rgb{};
    ToneCurve r{};
    ToneCurve g{};
    ToneCurve b{};

    bool isIdentity() const;
    ToneCurves copyWith(std::optional<ToneCurve> rgb = std::nullopt, std::optional<ToneCurve> r = std::nullopt,
                        std::optional<ToneCurve> g = std::nullopt, std::optional<ToneCurve> b = std::nullopt) const;

    bool operator==(const ToneCurves& other) const = default;
    size_t hash() const;

    // None when all four are identity; else only the curves that are not.
    std::optional<Json> toJson() const;
    // None for an absent map or four identity curves.
    static std::optional<ToneCurves> fromJson(const Json& json);
};

}  // namespace vd
