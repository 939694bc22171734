// The tone curves of ICC profiles: "curv" (identity, gamma or a sampled table) and "para"
// (the five parametric function types).
#pragma once

#include <array>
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

    double operator()(double x) const;

  private:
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
