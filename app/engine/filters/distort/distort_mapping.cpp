/*
 * Flattens a distort mapping into four numbers by visiting the variant, with unused places left at
 * zero.
 */
#include "engine/filters/distort/distort_mapping.h"

#include <algorithm>

namespace vd {

namespace {

// Needs an overload for every alternative in DistortMapping, or std::visit will not compile.
struct ParamsOf {
    std::array<double, 4> operator()(const DistortTwirl& m) const { return {m.angle, 0, 0, 0}; }
    std::array<double, 4> operator()(const DistortPinch& m) const { return {std::clamp(m.amount, -1.0, 1.0), 0, 0, 0}; }
    std::array<double, 4> operator()(const DistortSpherize& m) const {
        // Enumerators travel as their integer values, so reordering them changes what is sent.
        return {std::clamp(m.amount, -1.0, 1.0), double(int(m.axis)), 0, 0};
    }
    std::array<double, 4> operator()(const DistortZigZag& m) const {
        return {m.amplitude, m.ridges, double(int(m.style)), 0};
    }
    std::array<double, 4> operator()(const DistortPolar& m) const { return {double(int(m.direction)), 0, 0, 0}; }
    std::array<double, 4> operator()(const DistortOffsetTable&) const { return {0, 0, 0, 0}; }
    std::array<double, 4> operator()(const DistortDisplace& m) const {
        // A scale of zero, below zero or NaN becomes 1.
        return {m.horizontalScale, m.verticalScale, double(int(m.fit)), m.pixelsPerUnit > 0 ? m.pixelsPerUnit : 1};
    }
};

}  // namespace

std::array<double, 4> distortParamsOf(const DistortMapping& mapping) { return std::visit(ParamsOf{}, mapping); }

}  // namespace vd
