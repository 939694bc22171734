/*
 * Implements copying with changes and hashing for the plate kinds and the finish. The copy methods
 * that take doubles pass them through one check, so a bad number throws before a new value exists
 * and the source stays as it was.
 */
#include "core/constants/app_plate.h"

#include "framework/values/hash_combine.h"

#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

double finite(std::optional<double> value, double current) {
    // A value that isn't being replaced is returned as it is, without the finite check.
    if (!value) return current;
    if (!std::isfinite(*value)) throw std::invalid_argument("AppPlate: numbers must be finite");
    // Turns -0.0 into 0.0: the two compare equal but differ in their sign bit.
    return *value == 0.0 ? 0.0 : *value;
}

}  // namespace

size_t SolidPlate::hash() const {
    return color;
}

size_t GradientPlate::hash() const {
    return hashCombine(hashCombine(top, bottom), diagonal ? 1 : 2);
}

SplitPlate SplitPlate::copyWith(std::optional<uint32_t> newUpper, std::optional<uint32_t> newLower,
                                std::optional<double> newSplit) const {
    return SplitPlate{newUpper.value_or(upper), newLower.value_or(lower), finite(newSplit, split)};
}

size_t SplitPlate::hash() const {
    return hashCombine(hashCombine(upper, lower), hashDouble(split));
}

size_t hashAppPlate(const AppPlate& plate) {
    // The index mixes in the kind, so plates of different kinds whose own hashes coincide still
    // feed different input.
    return hashCombine(plate.index(), std::visit([](const auto& kind) { return kind.hash(); }, plate));
}

PlateFinish PlateFinish::copyWith(std::optional<double> newGloss, std::optional<double> newSheen,
                                  std::optional<double> newRimTop, std::optional<double> newRimBottom) const {
    return PlateFinish{finite(newGloss, gloss), finite(newSheen, sheen), finite(newRimTop, rimTop),
                       finite(newRimBottom, rimBottom)};
}

size_t PlateFinish::hash() const {
    size_t h = hashDouble(gloss);
    for (double v : {sheen, rimTop, rimBottom}) h = hashCombine(h, hashDouble(v));
    return h;
}

}  // namespace vd
