// The background plate of a home-screen tile, and the finish shared by a set's tiles.
#pragma once

#include <cstdint>
#include <variant>

namespace vd {

struct SolidPlate {
    uint32_t color = 0;

    bool operator==(const SolidPlate& other) const = default;
};

// Top to bottom, or top-left to bottom-right when diagonal; the finish's sheen adds a
// lightened first stop.
struct GradientPlate {
    uint32_t top = 0;
    uint32_t bottom = 0;
    bool diagonal = false;

    bool operator==(const GradientPlate& other) const = default;
};

// `upper` from the top down to height x split, `lower` below; the art goes below only.
struct SplitPlate {
    uint32_t upper = 0;
    uint32_t lower = 0;
    double split = 0;

    bool operator==(const SplitPlate& other) const = default;
};

using AppPlate = std::variant<SolidPlate, GradientPlate, SplitPlate>;

struct PlateFinish {
    double gloss = 0;      // alpha of the white highlight over the top half
    double sheen = 0;      // how far a gradient plate's top is mixed towards white
    double rimTop = 0;     // rim light alpha at the top
    double rimBottom = 0;  // and at the bottom

    bool operator==(const PlateFinish& other) const = default;
};

}  // namespace vd
