/*
 * Reads a profile's lookup tables into a list of stages and runs colours through them. readIccLut
 * chooses the reader by element type: mft tables have a fixed layout, while mAB and mBA elements
 * locate their parts by offsets and differ in the order the stages run. Each reader checks counts
 * and extents against the element's size before it builds the result. eval clamps to [0, 1] on
 * entry and after every curve and matrix stage, and the grid lookup relies on that range.
 */
#include "engine/color/icc/icc_lut.h"

#include "engine/color/icc/icc_bytes.h"

#include <algorithm>
#include <cmath>

namespace vd {
namespace {

// NaN counts as 1 and −0 as 0.
inline double clamp01(double v) {
    if (std::isnan(v)) return 1.0;
    if (v <= 0.0) return 0.0;
    return v >= 1.0 ? 1.0 : v;
}

// The lower node along one axis and how far the colour lies towards the next node.
struct Cell {
    uint64_t index;
    double fraction;
};

// x is in [0, 1]: every stage clamps what it hands on.
inline Cell cellOf(double x, int grid) {
    const double s = x * (grid - 1);
    int i = static_cast<int>(s);
    // Puts x = 1 in the last cell with fraction 1, so that index + 1 is still a node: on 9 nodes,
    // 1 gives cell 7 and fraction 1, while 0.3 gives cell 2 and fraction 0.4. The grid needs at
    // least 2 nodes, which the readers enforce.
    if (i > grid - 2) i = grid - 2;
    return {static_cast<uint64_t>(i), s - i};
}

std::optional<std::vector<double>> readEntries(std::string_view bytes, uint64_t position, uint64_t count,
                                               int entrySize) {
    // The extent is checked before the vector is allocated; callers have already bounded count, so
    // the product does not wrap.
    if (!icc::fits(bytes, position, count * entrySize)) return std::nullopt;
    std::vector<double> values(count);
    for (uint64_t k = 0; k < count; ++k)
        values[k] = entrySize == 1 ? static_cast<uint8_t>(bytes[position + k]) / 255.0
                                   : *icc::be16(bytes, position + 2 * k) / 65535.0;
    return values;
}

// The channels' tables lie back to back, each becoming one sampled curve.
std::optional<IccLut::Curves> readTables(std::string_view bytes, uint64_t position, int channels, uint64_t entries,
                                         int entrySize) {
    IccLut::Curves curves;
    for (int c = 0; c < channels; ++c) {
        auto table = readEntries(bytes, position + c * entries * entrySize, entries, entrySize);
        if (!table) return std::nullopt;
        curves.curves.push_back(sampledCurve(std::move(*table)));
    }
    return curves;
}

std::optional<IccLut> readMft(std::string_view bytes, uint64_t p, uint64_t z, bool wide, bool useMatrix) {
    // p is the element's position and z its size. readIccLut has ensured at least 12 bytes, which
    // covers these three reads.
    const int i = *icc::u8(bytes, p + 8), o = *icc::u8(bytes, p + 9), g = *icc::u8(bytes, p + 10);
    if (i < 1 || i > kMaxLutChannels || o < 1 || o > kMaxLutChannels || g < 2) return std::nullopt;
    // The grid size raised to the number of inputs, bounded at each step so that it cannot
    // overflow: 4 inputs on 17 nodes make 83521 nodes, and 3 outputs then make 250563 values.
    uint64_t nodes = 1;
    for (int k = 0; k < i; ++k) {
        const auto next = icc::boundedProduct(nodes, g, kMaxClutValues);
        if (!next) return std::nullopt;
        nodes = *next;
    }
    const auto clutCount = icc::boundedProduct(nodes, o, kMaxClutValues);
    if (!clutCount) return std::nullopt;
    // The 8-bit form has 256 entries per table and its data at byte 48. The 16-bit form stores
    // both entry counts at bytes 48 and 50, so its data starts at 52.
    uint64_t nIn = 256, nOut = 256, start = 48;
    const int entrySize = wide ? 2 : 1;
    if (wide) {
        if (z < 52) return std::nullopt;
        nIn = *icc::be16(bytes, p + 48);
        nOut = *icc::be16(bytes, p + 50);
        if (nIn < 2 || nIn > 4096 || nOut < 2 || nOut > 4096) return std::nullopt;
        start = 52;
    }
    // Covers all three tables at once. For 8-bit data with 4 inputs, 3 outputs and 17 nodes, 48 +
    // 250563 + 1024 + 768 = 252403 bytes are needed. Passing it also puts the matrix at bytes 12
    // to 47 in range.
    if (start + (*clutCount + i * nIn + o * nOut) * entrySize > z) return std::nullopt;
    std::vector<IccLut::Stage> stages;
    if (useMatrix && i == 3) {
        IccLut::Matrix matrix;
        for (int k = 0; k < 9; ++k) matrix.values[k] = *icc::s15Fixed16(bytes, p + 12 + 4 * k);
        stages.emplace_back(matrix);
    }
    const uint64_t data = p + start;
    auto inputTables = readTables(bytes, data, i, nIn, entrySize);
    const uint64_t clutAt = data + i * nIn * entrySize;
    auto values = readEntries(bytes, clutAt, *clutCount, entrySize);
    auto outputTables = readTables(bytes, clutAt + *clutCount * entrySize, o, nOut, entrySize);
    if (!inputTables || !values || !outputTables) return std::nullopt;
    std::array<int, kMaxLutChannels> grid{};
    std::fill_n(grid.begin(), i, g);
    stages.emplace_back(std::move(*inputTables));
    stages.emplace_back(IccLut::Clut(i, o, grid, std::move(*values)));
    stages.emplace_back(std::move(*outputTables));
    // The encoding travels with the table because the Lab conversions in CmykTransform need it to
    // scale values.
    return IccLut(i, o, wide ? LutEncoding::legacy16 : LutEncoding::v4, std::move(stages));
}

// q is relative to the element's start. The curves follow one another, and each must end within
// the element, not merely within the profile.
std::optional<IccLut::Curves> readCurveList(std::string_view bytes, uint64_t p, uint64_t z, uint64_t q, int count) {
    IccLut::Curves curves;
    uint64_t at = p + q;
    for (int k = 0; k < count; ++k) {
        if (at >= p + z) return std::nullopt;
        auto curve = readIccCurve(bytes, at);
        if (!curve || at + curve->second > p + z) return std::nullopt;
        curves.curves.push_back(std::move(curve->first));
        // Curves start on four-byte steps: a curv of 3 entries takes 18 bytes and the next begins
        // after 20.
        at += (curve->second + 3) / 4 * 4;
    }
    return curves;
}

std::optional<IccLut::Clut> readMabClut(std::string_view bytes, uint64_t p, uint64_t z, uint64_t c, int i, int o) {
    std::array<int, kMaxLutChannels> grid{};
    // Starts from the outputs, so the running product counts values rather than nodes.
    uint64_t count = static_cast<uint64_t>(o);
    for (int k = 0; k < i; ++k) {
        const std::optional<uint8_t> size = icc::u8(bytes, p + c + k);
        if (!size || *size < 2) return std::nullopt;
        grid[k] = *size;
        const auto next = icc::boundedProduct(count, *size, kMaxClutValues);
        if (!next) return std::nullopt;
        count = *next;
    }
    // Sixteen bytes are set aside for grid sizes whatever the number of inputs; the entry size
    // follows them and the values begin at byte 20.
    const std::optional<uint8_t> entrySize = icc::u8(bytes, p + c + 16);
    if (!entrySize || (*entrySize != 1 && *entrySize != 2)) return std::nullopt;
    if (z < c + 20 + count * *entrySize) return std::nullopt;
    auto values = readEntries(bytes, p + c + 20, count, *entrySize);
    if (!values) return std::nullopt;
    return IccLut::Clut(i, o, grid, std::move(*values));
}

std::optional<IccLut> readMab(std::string_view bytes, uint64_t p, uint64_t z, bool aToB) {
    const int i = *icc::u8(bytes, p + 8), o = *icc::u8(bytes, p + 9);
    if (i < 1 || i > kMaxLutChannels || o < 1 || o > kMaxLutChannels) return std::nullopt;
    uint64_t offsets[5];  // B curves, matrix, M curves, CLUT, A curves
    for (int k = 0; k < 5; ++k) {
        const std::optional<uint32_t> at = icc::be32(bytes, p + 12 + 4 * k);
        // Zero means the part is absent. Other offsets must lie past the 32-byte head and inside
        // the element.
        if (!at || (*at != 0 && (*at <= 31 || *at >= z))) return std::nullopt;
        offsets[k] = *at;
    }
    const auto [bAt, matrixAt, mAt, clutAt, aAt] = offsets;
    // B curves are required. The matrix comes only with M curves and the CLUT only with A curves;
    // half a pair is refused.
    if (bAt == 0 || (matrixAt == 0) != (mAt == 0) || (aAt == 0) != (clutAt == 0)) return std::nullopt;
    // B curves sit on the connection-space side and A curves on the device side. For CMYK to Lab
    // that means 3 B curves and 4 A curves.
    const int bCount = aToB ? o : i;
    const int aCount = aToB ? i : o;
    // Only a CLUT can change the number of channels.
    if (clutAt == 0 && i != o) return std::nullopt;
    auto bCurves = readCurveList(bytes, p, z, bAt, bCount);
    if (!bCurves) return std::nullopt;
    std::optional<IccLut::Curves> mCurves, aCurves;
    std::optional<IccLut::Matrix> matrix;
    std::optional<IccLut::Clut> clut;
    if (matrixAt != 0) {
        // The matrix works on three channels and takes twelve 4-byte numbers: nine coefficients
        // and then three offsets.
        if (bCount != 3 || z < matrixAt + 48) return std::nullopt;
        matrix.emplace();
        for (int k = 0; k < 12; ++k) {
            const auto value = icc::s15Fixed16(bytes, p + matrixAt + 4 * k);
            if (!value) return std::nullopt;
            matrix->values[k] = *value;
        }
        if (!(mCurves = readCurveList(bytes, p, z, mAt, 3))) return std::nullopt;
    }
    if (clutAt != 0) {
        if (!(clut = readMabClut(bytes, p, z, clutAt, i, o))) return std::nullopt;
        if (!(aCurves = readCurveList(bytes, p, z, aAt, aCount))) return std::nullopt;
    }
    std::vector<IccLut::Stage> stages;
    // Absent parts are skipped, so the lists below can name every possible stage.
    auto add = [&stages](auto& stage) {
        if (stage) stages.emplace_back(std::move(*stage));
    };
    // Device to connection space runs from the A curves to the B curves; the other direction runs
    // the same parts in reverse.
    if (aToB) {
        add(aCurves), add(clut), add(mCurves), add(matrix), add(bCurves);
    } else {
        add(bCurves), add(matrix), add(mCurves), add(clut), add(aCurves);
    }
    return IccLut(i, o, LutEncoding::v4, std::move(stages));
}

}  // namespace

IccLut::Clut::Clut(int inputs, int outputs, const std::array<int, kMaxLutChannels>& grid, std::vector<double> values)
    : inputs(inputs), outputs(outputs), grid(grid), values(std::move(values)) {
    // The last input varies fastest. With 4 inputs, 17 nodes and 3 outputs the strides are 14739,
    // 867, 51 and 3.
    strides[inputs - 1] = static_cast<uint64_t>(outputs);
    for (int j = inputs - 2; j >= 0; --j) strides[j] = strides[j + 1] * static_cast<uint64_t>(grid[j + 1]);
}

void IccLut::Clut::interpolate(const double* in, double* out) const {
    if (inputs == 3) return tetrahedral(in, 0, out);
    if (inputs != 4) return multilinear(in, out);
    // Four inputs are handled as two three-dimensional slices at neighbouring nodes of the first
    // input, blended linearly. The upper slice exists because cellOf never returns the last node.
    const Cell first = cellOf(in[0], grid[0]);
    double lower[kMaxLutChannels], upper[kMaxLutChannels];
    tetrahedral(in + 1, first.index * strides[0], lower);
    tetrahedral(in + 1, (first.index + 1) * strides[0], upper);
    for (int k = 0; k < outputs; ++k) out[k] = lower[k] + (upper[k] - lower[k]) * first.fraction;
}

// base is the offset of the slice to read: 0 for three inputs, a node of the first axis for four.
void IccLut::Clut::tetrahedral(const double* in, uint64_t base, double* out) const {
    const int axis = inputs - 3;  // the three last inputs
    const Cell x = cellOf(in[0], grid[axis]), y = cellOf(in[1], grid[axis + 1]), z = cellOf(in[2], grid[axis + 2]);
    const uint64_t sx = strides[axis], sy = strides[axis + 1], sz = strides[axis + 2];
    const double rx = x.fraction, ry = y.fraction, rz = z.fraction;
    const double* c000 = values.data() + base + x.index * sx + y.index * sy + z.index * sz;
    // Each case walks from c000 to c111 along the edges of one tetrahedron of the cell.
    uint64_t a, b;
    double ra, rb, rc;
    // The axes are taken from largest fraction to smallest, so ra >= rb >= rc. On a tie either
    // order gives the same colour, because the corner that differs gets weight 0.
    if (rx >= ry && ry >= rz) {
        a = sx, b = sx + sy, ra = rx, rb = ry, rc = rz;
    } else if (rx >= rz && rz >= ry) {
        a = sx, b = sx + sz, ra = rx, rb = rz, rc = ry;
    } else if (rz >= rx && rx >= ry) {
        a = sz, b = sx + sz, ra = rz, rb = rx, rc = ry;
    } else if (ry >= rx && rx >= rz) {
        a = sy, b = sx + sy, ra = ry, rb = rx, rc = rz;
    } else if (ry >= rz && rz >= rx) {
        a = sy, b = sy + sz, ra = ry, rb = rz, rc = rx;
    } else {
        a = sz, b = sy + sz, ra = rz, rb = ry, rc = rx;
    }
    const uint64_t c = sx + sy + sz;
    for (int k = 0; k < outputs; ++k) {
        const double v0 = c000[k], va = c000[a + k], vb = c000[b + k], vc = c000[c + k];
        // Equals a weighted mean of four corners. Fractions 0.7, 0.5 and 0.2 weight v0, va, vb and
        // vc by 0.3, 0.2, 0.3 and 0.2, which sum to 1.
        out[k] = v0 + (va - v0) * ra + (vb - va) * rb + (vc - vb) * rc;
    }
}

void IccLut::Clut::multilinear(const double* in, double* out) const {
    Cell cells[kMaxLutChannels];
    for (int j = 0; j < inputs; ++j) cells[j] = cellOf(in[j], grid[j]);
    std::fill_n(out, outputs, 0.0);
    // Each m names one corner of the cell, with the first input in the highest bit: for two
    // inputs, m = 2 is the upper node of the first and the lower node of the second.
    for (uint32_t m = 0; m < (1u << inputs); ++m) {
        double weight = 1.0;
        uint64_t node = 0;
        for (int j = 0; j < inputs; ++j) {
            const bool upper = (m >> (inputs - 1 - j)) & 1u;
            weight *= upper ? cells[j].fraction : 1.0 - cells[j].fraction;
            node += (cells[j].index + (upper ? 1 : 0)) * strides[j];
        }
        // Corners without weight add nothing, so a colour lying on a node reads just that node.
        if (weight == 0.0) continue;
        for (int k = 0; k < outputs; ++k) out[k] += weight * values[node + k];
    }
}

IccLut::IccLut(int inputs, int outputs, LutEncoding encoding, std::vector<Stage> stages)
    : _inputs(inputs), _outputs(outputs), _encoding(encoding), _stages(std::move(stages)) {}

// The input is copied first and out is written last, so both may be the same array.
void IccLut::eval(const double* in, double* out) const {
    double work[kMaxLutChannels];
    int channels = _inputs;
    for (int k = 0; k < _inputs; ++k) work[k] = clamp01(in[k]);
    for (const Stage& stage : _stages) {
        if (const auto* curves = std::get_if<Curves>(&stage)) {
            const int n = std::min<int>(channels, static_cast<int>(curves->curves.size()));
            for (int k = 0; k < n; ++k) work[k] = clamp01(curves->curves[k](work[k]));
        } else if (const auto* matrix = std::get_if<Matrix>(&stage)) {
            const auto& e = matrix->values;
            // Copied out because work is overwritten row by row while later rows still need the
            // old values.
            const double x = work[0], y = work[1], z = work[2];
            work[0] = clamp01(e[0] * x + e[1] * y + e[2] * z + e[9]);
            work[1] = clamp01(e[3] * x + e[4] * y + e[5] * z + e[10]);
            work[2] = clamp01(e[6] * x + e[7] * y + e[8] * z + e[11]);
        } else {
            const auto& clut = std::get<Clut>(stage);
            // Interpolation reads its input while writing its output, so it needs a separate
            // buffer. From here on the channel count is the CLUT's.
            double next[kMaxLutChannels];
            clut.interpolate(work, next);
            std::copy_n(next, clut.outputs, work);
            channels = clut.outputs;
        }
    }
    std::copy_n(work, _outputs, out);
}

std::optional<IccLut> readIccLut(std::string_view bytes, uint64_t offset, uint64_t size, bool useMatrix) {
    // The twelve bytes cover the type and the channel counts that the readers fetch unchecked.
    if (size < 12 || !icc::fits(bytes, offset, size)) return std::nullopt;
    const std::string_view type = bytes.substr(offset, 4);
    if (type == "mft1") return readMft(bytes, offset, size, false, useMatrix);
    if (type == "mft2") return readMft(bytes, offset, size, true, useMatrix);
    if (type == "mAB ") return readMab(bytes, offset, size, true);
    if (type == "mBA ") return readMab(bytes, offset, size, false);
    return std::nullopt;
}

}  // namespace vd
