// The tone curves of ICC profiles: "curv" (identity, gamma or a sampled table) and "para"
// (the five parametric function types).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace vd {

class IccCurve {
  public:
    static IccCurve identity();
    static IccCurve gamma(double gamma);
    // One entry is a constant; more are interpolated linearly over [0, 1] (input clamped).
    static IccCurve sampled(std::vector<double> table);
    static IccCurve parametric(int function, const std::array<double, 7>& parameters);

    // Inline for the tables of lookup pipelines, which run once per channel per colour.
    double operator()(double x) const {
        if (_kind != Kind::sampled) return evaluateFunction(x);
        const size_t n = _table.size();
        if (n == 1) return _table[0];
        const double s = (x > 0.0 ? (x < 1.0 ? x : 1.0) : 0.0) * static_cast<double>(n - 1);
        size_t i = static_cast<size_t>(s);
        if (i > n - 2) i = n - 2;
        const double t = s - static_cast<double>(i);
        return _table[i] * (1 - t) + _table[i + 1] * t;
    }

  private:
    double evaluateFunction(double x) const;

    enum class Kind { identity, gamma, sampled, parametric };
    Kind _kind = Kind::identity;
    int _function = 0;
    std::array<double, 7> _parameters{};  // g, a, b, c, d, e, f
    std::vector<double> _table;
};

inline constexpr uint32_t kMaxCurveEntries = 65536;

// The curve element at offset and the bytes it occupies; none for an unknown type, too many
// entries or bytes past the end.
std::optional<std::pair<IccCurve, uint64_t>> readIccCurve(std::string_view bytes, uint64_t offset);

IccCurve sampledCurve(std::vector<double> table);

}  // namespace vd
