// The lookup tables of ICC profiles ("mft1", "mft2", "mAB ", "mBA ") as one pipeline of stages:
// curves, a 3×4 matrix and a colour lookup table, mapping values in [0, 1] to values in [0, 1].
#pragma once

#include "engine/color/icc/icc_curves.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace vd {

// How PCS Lab values are normalised at a table's PCS side.
enum class LutEncoding { legacy16, v4 };

inline constexpr int kMaxLutChannels = 15;
inline constexpr uint64_t kMaxClutValues = 4194304;

class IccLut {
  public:
    struct Curves {
        std::vector<IccCurve> curves;
    };
    struct Matrix {
        std::array<double, 12> values{};  // 3×3 row by row, then three offsets
    };
    struct Clut {
        int inputs = 0;
        int outputs = 0;
        std::array<int, kMaxLutChannels> grid{};
        std::array<uint64_t, kMaxLutChannels> strides{};
        std::vector<double> values;  // outputs per node, last input fastest

        Clut(int inputs, int outputs, const std::array<int, kMaxLutChannels>& grid, std::vector<double> values);
        void interpolate(const double* in, double* out) const;

      private:
        void tetrahedral(const double* in, uint64_t base, double* out) const;
        void multilinear(const double* in, double* out) const;
    };
    using Stage = std::variant<Curves, Matrix, Clut>;

    IccLut(int inputs, int outputs, LutEncoding encoding, std::vector<Stage> stages);

    int inputs() const { return _inputs; }
    int outputs() const { return _outputs; }
    LutEncoding encoding() const { return _encoding; }
    const std::vector<Stage>& stages() const { return _stages; }

    // Reads inputs() values (clamped to [0, 1]) and writes outputs() values.
    void eval(const double* in, double* out) const;

  private:
    int _inputs;
    int _outputs;
    LutEncoding _encoding;
    std::vector<Stage> _stages;
};

// None for any malformed or out-of-range table. useMatrix is read by "mft1"/"mft2" tables only.
std::optional<IccLut> readIccLut(std::string_view bytes, uint64_t offset, uint64_t size, bool useMatrix);

}  // namespace vd
