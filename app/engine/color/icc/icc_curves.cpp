/*
 * Reads a curve element from profile bytes and evaluates the kinds that are not sampled.
 * readIccCurve checks the twelve-byte head and picks a reader by type; the reader returns the
 * curve together with its unpadded length, which lets a caller step to the next element. Sampled
 * curves are evaluated inline in the header and never reach evaluateFunction.
 */
#include "engine/color/icc/icc_curves.h"

#include "engine/color/icc/icc_bytes.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

// Indexed by function type; the count also fixes how many bytes the element occupies.
constexpr int kParameterCounts[5] = {1, 3, 4, 5, 7};

// A base of zero or less gives 0, which keeps pow from returning NaN for a negative base with a
// fractional exponent.
double power(double v, double g) {
    return v > 0 ? std::pow(v, g) : 0.0;
}

std::optional<std::pair<IccCurve, uint64_t>> readCurv(std::string_view bytes, uint64_t p) {
    // readIccCurve has already checked these bytes, so the count is read without a test.
    const uint32_t n = *icc::be32(bytes, p + 8);
    if (n > kMaxCurveEntries || !icc::fits(bytes, p + 12, 2 * uint64_t{n})) return std::nullopt;
    const uint64_t length = 12 + 2 * uint64_t{n};
    if (n == 0) return std::pair{IccCurve::identity(), length};
    // A single entry is a gamma in 8.8 fixed point, not a sample: 563 / 256 is about 2.2.
    if (n == 1) return std::pair{IccCurve::gamma(*icc::be16(bytes, p + 12) / 256.0), length};
    std::vector<double> table(n);
    for (uint32_t i = 0; i < n; ++i) table[i] = *icc::be16(bytes, p + 12 + 2 * uint64_t{i}) / 65535.0;
    return std::pair{sampledCurve(std::move(table)), length};
}

std::optional<std::pair<IccCurve, uint64_t>> readPara(std::string_view bytes, uint64_t p) {
    const std::optional<uint16_t> function = icc::be16(bytes, p + 8);
    if (!function || *function >= 5) return std::nullopt;
    const int count = kParameterCounts[*function];
    if (!icc::fits(bytes, p + 12, 4 * uint64_t(count))) return std::nullopt;
    std::array<double, 7> parameters{};
    // Parameters the function type lacks stay 0. Type 3 has five, so its element is 12 + 20 = 32
    // bytes long.
    for (int i = 0; i < count; ++i) parameters[i] = *icc::s15Fixed16(bytes, p + 12 + 4 * uint64_t(i));
    return std::pair{IccCurve::parametric(*function, parameters), 12 + 4 * uint64_t(count)};
}

}  // namespace

IccCurve IccCurve::identity() {
    return IccCurve{};
}

IccCurve IccCurve::gamma(double gamma) {
    IccCurve curve;
    curve._kind = Kind::gamma;
    curve._parameters[0] = gamma;
    return curve;
}

IccCurve IccCurve::sampled(std::vector<double> table) {
    IccCurve curve;
    curve._kind = Kind::sampled;
    curve._table = std::move(table);
    return curve;
}

IccCurve IccCurve::parametric(int function, const std::array<double, 7>& parameters) {
    IccCurve curve;
    curve._kind = Kind::parametric;
    curve._function = function;
    curve._parameters = parameters;
    return curve;
}

double IccCurve::evaluateFunction(double x) const {
    if (_kind == Kind::identity) return x;
    if (_kind == Kind::gamma) return std::pow(std::clamp(x, 0.0, 1.0), _parameters[0]);
    // The binding follows the stored order, with the exponent first.
    const auto& [g, a, b, c, d, e, f] = _parameters;
    switch (_function) {
    case 0:
        return power(x, g);
    case 1:
        // The threshold is where a * x + b reaches zero: a = 0.5 and b = -0.1 give 0.2.
        return x >= -b / a ? power(a * x + b, g) : 0.0;
    case 2:
        return x >= -b / a ? power(a * x + b, g) + c : c;
    case 3:
        // A linear piece below d and a power above it. The result is not clamped here;
        // IccLut::eval clamps after each curve.
        return x >= d ? power(a * x + b, g) : c * x;
    default:
        return x >= d ? power(a * x + b, g) + e : c * x + f;
    }
}

IccCurve sampledCurve(std::vector<double> table) {
    return IccCurve::sampled(std::move(table));
}

std::optional<std::pair<IccCurve, uint64_t>> readIccCurve(std::string_view bytes, uint64_t offset) {
    if (!icc::fits(bytes, offset, 12)) return std::nullopt;
    const std::string_view type = bytes.substr(offset, 4);
    if (type == "curv") return readCurv(bytes, offset);
    if (type == "para") return readPara(bytes, offset);
    return std::nullopt;
}

}  // namespace vd
