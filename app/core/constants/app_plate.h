// The background plate of a home-screen tile, and the finish shared by a set's tiles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

namespace vd {

struct SolidPlate {
    uint32_t color = 0;

    SolidPlate copyWith(std::optional<uint32_t> color = std::nullopt) const {
        return SolidPlate{color.value_or(this->color)};
    }
    bool operator==(const SolidPlate& other) const = default;
    size_t hash() const;
};

// Top to bottom, or top-left to bottom-right when diagonal; the finish's sheen adds a
// lightened first stop.
struct GradientPlate {
    uint32_t top = 0;
    uint32_t bottom = 0;
    bool diagonal = false;

    GradientPlate copyWith(std::optional<uint32_t> top = std::nullopt, std::optional<uint32_t> bottom = std::nullopt,
                           std::optional<bool> diagonal = std::nullopt) const {
        return GradientPlate{top.value_or(this->top), bottom.value_or(this->bottom), diagonal.value_or(this->diagonal)};
    }
    bool operator==(const GradientPlate& other) const = default;
    size_t hash() const;
};

// `upper` from the top down to height x split, `lower` below; the art goes below only.
struct SplitPlate {
    uint32_t upper = 0;
    uint32_t lower = 0;
    double split = 0;

    // Throws std::invalid_argument for a non-finite split.
    SplitPlate copyWith(std::optional<uint32_t> upper = std::nullopt, std::optional<uint32_t> lower = std::nullopt,
                        std::optional<double> split = std::nullopt) const;
    bool operator==(const SplitPlate& other) const = default;
    size_t hash() const;
};

using AppPlate = std::variant<SolidPlate, GradientPlate, SplitPlate>;

size_t hashAppPlate(const AppPlate& plate);

struct PlateFinish {
    double gloss = 0;      // alpha of the white highlight over the top half
    double sheen = 0;      // how far a gradient plate's top is mixed towards white
    double rimTop = 0;     // rim light alpha at the top
    double rimBottom = 0;  // and at the bottom

    // Throws std::invalid_argument for a non-finite number.
    PlateFinish copyWith(std::optional<double> gloss = std::nullopt, std::optional<double> sheen = std::nullopt,
                         std::optional<double> rimTop = std::nullopt,
                         std::optional<double> rimBottom = std::nullopt) const;
    bool operator==(const PlateFinish& other) const = default;
    size_t hash() const;
};

}  // namespace vd
