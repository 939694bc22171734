/*
 * Holds the operations on a warp's settings and their list form. A lattice takes precedence over
 * the preset wherever the shape matters. Presets with shape parameters are written together with a
 * fitted lattice and a flag, and fromList uses that flag to drop the lattice and keep the preset.
 * Reading throws for mistyped scalars, but treats an unusable lattice as absent.
 */
#include "layers/warp/warp_spec.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "core/json/layer_read_error.h"
#include "layers/warp/warp_geometry.h"
#include "layers/warp/warp_patch.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

namespace vd {
namespace {

// A lattice has at most (3 x 10 + 1)^2 points; a longer list cannot be one.
constexpr size_t kMaxLatticeNumbers = 2 * 31 * 31;

// Returns positive zero for -0.0 as well, so equal values are stored alike.
double finite(double value, const char* what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string("WarpSpec: ") + what + " must be finite");
    return value == 0.0 ? 0.0 : value;
}

// Samples the preset at the thirds of the unit square, row by row as fitLatticeToSamples expects.
// The patch meets the preset at these sixteen points and only approximates it between them.
std::vector<QPointF> bakedPoints(const WarpSpec& spec) {
    std::vector<QPointF> samples;
    samples.reserve(16);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) samples.push_back(warpPoint(spec, i / 3.0, j / 3.0));
    return fitLatticeToSamples(samples);
}

Json flat(const std::vector<QPointF>& points) {
    Json list = Json::array();
    for (const QPointF& p : points) {
        list.push_back(jsonDouble(p.x()));
        list.push_back(jsonDouble(p.y()));
    }
    return list;
}

Json numbers(const std::vector<double>& values) {
    Json list = Json::array();
    for (double value : values) list.push_back(jsonDouble(value));
    return list;
}

// A missing or null entry counts as 0, so short lists are readable; another value that
// finiteNumber does not accept throws.
double numberEntry(const Json& list, size_t index) {
    if (index >= list.size() || list[index].is_null()) return 0;
    const std::optional<double> number = finiteNumber(list[index]);
    if (!number) throw LayerTypeError("WarpSpec: entry " + std::to_string(index) + " must be a number");
    return *number;
}

// An absent key gives 0. Unlike in numberEntry, null has no special case here.
double extra(const Json& extras, const char* key) {
    const auto it = extras.find(key);
    if (it == extras.end()) return 0;
    const std::optional<double> number = finiteNumber(*it);
    if (!number) throw LayerTypeError(std::string("WarpSpec: \"") + key + "\" must be a number");
    return *number;
}

// Gives none instead of throwing, so a damaged point list costs the lattice but not the whole
// warp. The size limit is checked before anything is parsed.
std::optional<std::vector<QPointF>> readPoints(const Json& value) {
    if (!value.is_array() || value.empty() || value.size() % 2 != 0 || value.size() > kMaxLatticeNumbers)
        return std::nullopt;
    std::vector<QPointF> points;
    points.reserve(value.size() / 2);
    for (size_t i = 0; i < value.size(); i += 2) {
        const std::optional<double> x = finiteNumber(value[i]);
        const std::optional<double> y = finiteNumber(value[i + 1]);
        if (!x || !y) return std::nullopt;
        points.emplace_back(*x, *y);
    }
    return points;
}

// One bad entry discards the whole list. The empty result means a single cell in that direction,
// which tryBuild then checks against the number of points.
std::vector<double> readSplits(const Json& list, size_t index) {
    if (index >= list.size() || !list[index].is_array() || list[index].size() > WarpLattice::kMaxCells + 1) return {};
    std::vector<double> splits;
    for (const Json& entry : list[index]) {
        const std::optional<double> number = finiteNumber(entry);
        if (!number) return {};
        splits.push_back(*number);
    }
    return splits;
}

}  // namespace

WarpSpec WarpSpec::copyWith(std::optional<WarpStyle> newStyle, std::optional<double> newBend,
                            std::optional<double> newH, std::optional<double> newV, std::optional<bool> newVertical,
                            std::optional<double> newBalance, std::optional<double> newTilt,
                            std::optional<double> newCurve, std::optional<WarpLattice> newLattice,
                            bool clearLattice) const {
    // The values are positional and must follow the member order of WarpSpec. Only newly given
    // numbers are checked. A new style keeps the current lattice, which still decides the shape in
    // warpPoint, so clearLattice is needed for the preset to show.
    return WarpSpec{newStyle.value_or(style),
                    newBend ? finite(*newBend, "bend") : bend,
                    newH ? finite(*newH, "h") : h,
                    newV ? finite(*newV, "v") : v,
                    newVertical.value_or(vertical),
                    newBalance ? finite(*newBalance, "balance") : balance,
                    newTilt ? finite(*newTilt, "tilt") : tilt,
                    newCurve ? finite(*newCurve, "curve") : curve,
                    clearLattice ? std::nullopt : (newLattice ? std::move(newLattice) : lattice)};
}

bool WarpSpec::isIdentity() const {
    if (lattice) return lattice->isIdentity();
    // Balance, tilt and curve are not tested because warpUnit returns the point unchanged at bend
    // 0, whatever they are.
    return style == WarpStyle::none || (bend == 0 && h == 0 && v == 0);
}

// True for a preset that changes something, uses the shape parameters and has no lattice of its
// own.
bool WarpSpec::needsBakedLattice() const {
    return !lattice && warpStyleUsesShapeParams(style) && !isIdentity();
}

size_t WarpSpec::hash() const {
    size_t seed = static_cast<size_t>(style);
    for (double value : {bend, h, v, balance, tilt, curve}) seed = hashCombine(seed, hashDouble(value));
    // Vertical contributes 1 or 2 and a missing lattice 3, so each state adds a value to the hash.
    seed = hashCombine(seed, vertical ? 1 : 2);
    return hashCombine(seed, lattice ? lattice->hash() : 3);
}

std::string WarpSpec::toString() const {
    auto number = [](double value) { return jsonDouble(value).dump(); };
    std::string text = "WarpSpec(" + std::string(warpStyleName(style)) + ", bend: " + number(bend) +
                       ", h: " + number(h) + ", v: " + number(v) + ", vertical: " + (vertical ? "true" : "false");
    if (balance != 0 || tilt != 0 || curve != 0)
        text += ", balance: " + number(balance) + ", tilt: " + number(tilt) + ", curve: " + number(curve);
    if (lattice)
        text += ", custom: " + std::to_string(lattice->uCells()) + "x" + std::to_string(lattice->vCells()) + ", " +
                std::to_string(lattice->points().size()) + "pts";
    return text + ")";
}

// Entries 0 to 4 are style, bend, h, v and vertical; 5 holds the points, 6 and 7 the splits, 8 the
// extras. Trailing entries are left out when they are not needed, so a plain preset has five.
Json WarpSpec::toList() const {
    Json list =
        Json::array({std::string(warpStyleName(style)), jsonDouble(bend), jsonDouble(h), jsonDouble(v), vertical});
    const bool baked = needsBakedLattice();
    Json extras = Json::object();
    if (balance != 0) extras["balance"] = jsonDouble(balance);
    if (tilt != 0) extras["tilt"] = jsonDouble(tilt);
    if (curve != 0) extras["curve"] = jsonDouble(curve);
    // Without this mark fromList would take the fitted points for a custom lattice, and the preset
    // would no longer decide the shape.
    if (baked) extras["presetOverLattice"] = true;

    std::optional<std::vector<QPointF>> points;
    if (lattice)
        points = lattice->points();
    else if (baked)
        points = bakedPoints(*this);
    const bool hasSplits = lattice && lattice->hasSplits();

    // Baked points cannot reach this branch, because baking always adds an extra; points here come
    // from the spec's own lattice.
    if (extras.empty()) {
        if (points) list.push_back(flat(*points));
        if (hasSplits) {
            list.push_back(numbers(lattice->uSplits()));
            list.push_back(numbers(lattice->vSplits()));
        }
        return list;
    }
    // Extras are read by position, so entries 5 to 7 are filled even when there is nothing to
    // store: null for the points, empty lists for the splits.
    list.push_back(points ? flat(*points) : Json());
    list.push_back(hasSplits ? numbers(lattice->uSplits()) : Json::array());
    list.push_back(hasSplits ? numbers(lattice->vSplits()) : Json::array());
    list.push_back(std::move(extras));
    return list;
}

WarpSpec WarpSpec::fromList(const Json& list) {
    if (!list.is_array()) throw LayerTypeError("WarpSpec: a warp must be a list");
    if (list.empty()) return WarpSpec{};
    WarpSpec spec;
    if (!list[0].is_null()) {
        if (!list[0].is_string()) throw LayerTypeError("WarpSpec: entry 0 must be a style name");
        // An unknown style name becomes none rather than an error; only a non-string entry throws.
        spec.style = warpStyleFromName(list[0].get<std::string>()).value_or(WarpStyle::none);
    }
    static const Json kNoExtras = Json::object();
    // Both operands are const Json lvalues, so this binds to the list's own entry without a copy.
    // Anything but an object at entry 8 counts as no extras.
    const Json& extras = list.size() > 8 && list[8].is_object() ? list[8] : kNoExtras;
    const auto presetOverLattice = extras.find("presetOverLattice");
    // Only a boolean true sets the lattice aside; other values leave it in use.
    const bool ignoreLattice = presetOverLattice != extras.end() && *presetOverLattice == true;
    if (!ignoreLattice && list.size() >= 6) {
        if (std::optional<std::vector<QPointF>> points = readPoints(list[5])) {
            // The points are copied here because the retry below may still need them.
            spec.lattice = WarpLattice::tryBuild(*points, readSplits(list, 6), readSplits(list, 7));
            // Retries as a single cell, which succeeds only for sixteen points. So 16 points with
            // unusable splits still give a lattice, while 28 points with unusable splits give
            // none.
            if (!spec.lattice) spec.lattice = WarpLattice::tryBuild(std::move(*points));
        }
    }
    spec.bend = numberEntry(list, 1);
    spec.h = numberEntry(list, 2);
    spec.v = numberEntry(list, 3);
    if (list.size() > 4 && !list[4].is_null()) {
        if (!list[4].is_boolean()) throw LayerTypeError("WarpSpec: entry 4 must be a boolean");
        spec.vertical = list[4].get<bool>();
    }
    spec.balance = extra(extras, "balance");
    spec.tilt = extra(extras, "tilt");
    spec.curve = extra(extras, "curve");
    return spec;
}

}  // namespace vd
