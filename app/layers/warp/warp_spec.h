// How an envelope warp bends a layer's body: a preset style with its bend, distortions and
// shape parameters, or a custom lattice that replaces the preset. Stored as a positional list.
#pragma once

#include "framework/values/json.h"
#include "layers/warp/warp_lattice.h"
#include "layers/warp/warp_style.h"

#include <cstddef>
#include <optional>
#include <string>

namespace vd {

struct WarpSpec {
    WarpStyle style = WarpStyle::none;
    double bend = 0;
    double h = 0;  // horizontal distortion
    double v = 0;  // vertical distortion
    bool vertical = false;
    double balance = 0;
    double tilt = 0;
    double curve = 0;
    std::optional<WarpLattice> lattice{};

    // Throws std::invalid_argument for a non-finite number.
    WarpSpec copyWith(std::optional<WarpStyle> style = std::nullopt, std::optional<double> bend = std::nullopt,
                      std::optional<double> h = std::nullopt, std::optional<double> v = std::nullopt,
                      std::optional<bool> vertical = std::nullopt, std::optional<double> balance = std::nullopt,
                      std::optional<double> tilt = std::nullopt, std::optional<double> curve = std::nullopt,
                      std::optional<WarpLattice> lattice = std::nullopt, bool clearLattice = false) const;

    // With a lattice, the lattice's identity test; otherwise style none or bend, h and v all 0.
    bool isIdentity() const;
    // No lattice, a style with shape parameters, and not the identity: such a spec is written
    // with a baked lattice that readers without the style draw instead.
    bool needsBakedLattice() const;

    bool operator==(const WarpSpec& other) const = default;
    size_t hash() const;
    std::string toString() const;

    // [style, bend, h, v, vertical] then the flat points and splits (6 or 8 entries), or, when
    // an extras map is needed, [.., points or null, uSplits, vSplits, extras] (9 entries).
    Json toList() const;
    // The identity for an empty list; LayerTypeError for a wrongly typed entry among the first
    // five or the shape parameters; an unreadable lattice is left out.
    static WarpSpec fromList(const Json& list);
};

}  // namespace vd
