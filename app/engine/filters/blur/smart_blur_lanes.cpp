#include "engine/filters/blur/smart_blur_lanes.h"

#include "engine/filters/engine/band_slice.h"
#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/programs/texel_reads.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#if VD_HAVE_AVX2_PATH
#include <immintrin.h>
#endif

namespace vd {

namespace {

constexpr int kLanes = 8;
// Chunks of eight taps a grid row holds at most: the largest half size a quality names is 4.
constexpr int kMaxChunks = 2;
// Past this step a grid row's taps lie on as many cache lines as the program's reads do, and the
// lanes gain nothing.
constexpr float kMaxStep = 16;
// The vertical weights' fixed point and floor, as the program's bilinear reads take them.
using program_math::floorOf;
using program_math::kWeightBits;
using program_math::kWeightOne;

// Whether the taps lie a whole number of pixels apart, from 1 up to where the planes still gain.
bool steppedGrid(const SmartGridSettings& settings) {
    const float step = std::max(0.0f, settings.radius) / float(std::max(1, settings.half));
    return step >= 1 && step <= kMaxStep && std::floor(step) == step;
}

struct GridShape {
    int half, step, side, chunks, padLeft, padRight;

    explicit GridShape(const SmartGridSettings& settings)
        : half(std::max(1, settings.half)),
          step(int(std::max(0.0f, settings.radius) / float(half))),
          side(2 * half + 1),
          chunks((side + kLanes - 1) / kLanes),
          // The taps reach half steps either side, the jitter half a step more, the bilinear
          // read one texel; the last chunk's unused lanes read on past the grid.
          padLeft(half * step + step + 2),
          padRight((chunks * kLanes - half) * step + step + 2) {}
};

// The band's held rows as floats, edges repeated past either side, each row's channels in turn,
// each channel's columns dealt by their remainder modulo the step: the taps of one grid row,
// a step apart, then lie side by side.
struct GridPlanes {
    int firstRow = 0, step = 1, phaseLength = 0;
    std::vector<float> values;

    GridPlanes(const BandSlice& slice, const GridShape& shape) : step(shape.step) {
        const auto [first, end] = slice.sliceRows();
        firstRow = first;
        const int padded = slice.width + shape.padLeft + shape.padRight;
        phaseLength = (padded + step - 1) / step + kLanes;
        values.assign(std::size_t(end - first) * 4 * std::size_t(step) * std::size_t(phaseLength), 0.0f);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
        for (int y = first; y < end; ++y) {
            const std::uint8_t* row = bytes + slice.rowStart(y) * 4;
            float* channels = values.data() + channelStart(y, 0);
            const std::size_t channelLength = std::size_t(step) * std::size_t(phaseLength);
            for (int p = 0; p < padded; ++p) {
                const std::uint8_t* texel = row + 4 * std::clamp(p - shape.padLeft, 0, slice.width - 1);
                const std::size_t place = columnPlace(p);
                for (int c = 0; c < 4; ++c) channels[std::size_t(c) * channelLength + place] = float(texel[c]);
            }
        }
    }

    // Where row y's channel begins, and where a padded column lies from there.
    std::size_t channelStart(int y, int channel) const {
        return (std::size_t(y - firstRow) * 4 + std::size_t(channel)) * std::size_t(step) * std::size_t(phaseLength);
    }
    std::size_t columnPlace(int column) const {
        if (step == 1) return std::size_t(column);
        return std::size_t(column % step) * std::size_t(phaseLength) + std::size_t(column / step);
    }
};

// The grain's first channel at (x, y), the texture repeated; 0.5 without one.
struct Grain {
    const std::uint8_t* bits = nullptr;
    int width = 0, height = 0;
    qsizetype bytesPerLine = 0;

    float at(float x, float y) const {
        if (width <= 0 || height <= 0) return 0.5f;
        // The texture's sides are powers of two, but need not be.
        const auto wrap = [](int v, int side) {
            return (side & (side - 1)) == 0 ? v & (side - 1) : ((v % side) + side) % side;
        };
        const int column = wrap(int(std::floor(x)), width), row = wrap(int(std::floor(y)), height);
        return bits[qsizetype(row) * bytesPerLine + qsizetype(column) * 4] * (1.0f / 255.0f);
    }
};

#if VD_HAVE_AVX2_PATH

VD_AVX2_EXACT float laneSum(__m256 v) {
    const __m128 both = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
    const __m128 pairs = _mm_add_ps(both, _mm_movehl_ps(both, both));
    return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
}

// One pixel's selective mean: the centre, and each tap of the grid that is opaque where the
// centre is and lies within the threshold of it on every straight channel. Taps come in eight at
// a time, in 1/16384 of a level (the scale cancels in the test and is taken off the sum).
struct Selection {
    float centre[4];
    bool opaqueCentre, everyColour;
    __m256 centreStraight[3], limit, sum[4];
    int counted = 1;

    VD_AVX2_EXACT Selection(const std::uint8_t* centreTexel, float threshold) : everyColour(threshold >= 1) {
        for (int c = 0; c < 4; ++c) centre[c] = float(centreTexel[c]);
        opaqueCentre = centre[3] > 0;
        for (int c = 0; c < 3; ++c)
            centreStraight[c] = _mm256_set1_ps(opaqueCentre ? std::min(centre[c] / centre[3], 1.0f) : 0.0f);
        limit = _mm256_set1_ps(threshold);
        for (__m256& channel : sum) channel = _mm256_setzero_ps();
    }

    // keep: the lanes that are taps of the grid. exact: decide by the program's own division,
    // for taps on whole texels, whose colours lie exactly the threshold apart often.
    VD_AVX2_EXACT void add(const __m256 tap[4], __m256 keep, bool exact) {
        const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
        const __m256 signless = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
        const __m256 opaque = _mm256_cmp_ps(tap[3], zero, _CMP_GT_OQ);
        if (opaqueCentre) keep = _mm256_and_ps(keep, opaque);
        if (everyColour) {
        } else if (exact) {
            __m256 apart = zero;
            for (int c = 0; c < 3; ++c) {
                const __m256 straight = _mm256_and_ps(opaque, _mm256_min_ps(_mm256_div_ps(tap[c], tap[3]), one));
                apart = _mm256_max_ps(apart, _mm256_and_ps(_mm256_sub_ps(straight, centreStraight[c]), signless));
            }
            keep = _mm256_and_ps(keep, _mm256_cmp_ps(apart, limit, _CMP_LE_OQ));
        } else {
            // |min(colour / alpha, 1) - centre| <= threshold, times the tap's alpha: no division,
            // and a transparent tap then passes as the program's 0 does beside a transparent
            // centre (beside an opaque one it is out already).
            __m256 apart = zero;
            for (int c = 0; c < 3; ++c)
                apart = _mm256_max_ps(apart, _mm256_and_ps(_mm256_sub_ps(_mm256_min_ps(tap[c], tap[3]),
                                                                         _mm256_mul_ps(centreStraight[c], tap[3])),
                                                           signless));
            keep = _mm256_and_ps(keep, _mm256_cmp_ps(apart, _mm256_mul_ps(limit, tap[3]), _CMP_LE_OQ));
        }
        for (int c = 0; c < 4; ++c) sum[c] = _mm256_add_ps(sum[c], _mm256_and_ps(keep, tap[c]));
        counted += __builtin_popcount(unsigned(_mm256_movemask_ps(keep)));
    }

    VD_AVX2_EXACT void finish(std::uint8_t* out) const {
        const float scale = 1.0f / (255.0f * float(counted));
        const float alpha = centre[3] * (1.0f / 255.0f);
        const auto toByte = [](float unit) {
            const float v = std::clamp(unit, 0.0f, 1.0f) * 255.0f + 0.5f;
            return v > 0 ? std::uint8_t(std::min(v, 255.0f)) : std::uint8_t(0);
        };
        out[3] = toByte(alpha);
        for (int c = 0; c < 3; ++c)
            out[c] = std::min(toByte(std::min((centre[c] + laneSum(sum[c]) * (1 / kWeightOne)) * scale, alpha)),
                              out[3]);
    }
};

// The lanes of a chunk that are taps of the grid: the grid's own columns, without the centre's
// place in its middle row.
VD_AVX2_EXACT __m256 gridLanes(int first, int half, bool middleRow) {
    const __m256 offset = _mm256_add_ps(_mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7), _mm256_set1_ps(float(first)));
    const __m256 inside = _mm256_cmp_ps(offset, _mm256_set1_ps(float(half)), _CMP_LE_OQ);
    return middleRow ? _mm256_and_ps(inside, _mm256_cmp_ps(offset, _mm256_setzero_ps(), _CMP_NEQ_OQ)) : inside;
}

// The bilinear mix of a chunk's taps, as the program's reads mix them: each column's two rows by
// the fixed-point vertical weights, then the two columns by the horizontal fraction. Multiplies
// and adds stay apart (no fused ones).
VD_AVX2_EXACT __m256 mixTaps(__m256 upperLeft, __m256 lowerLeft, __m256 upperRight, __m256 lowerRight,
                             __m256 upperWeight, __m256 lowerWeight, __m256 tx) {
    const __m256 left = _mm256_add_ps(_mm256_mul_ps(upperLeft, upperWeight), _mm256_mul_ps(lowerLeft, lowerWeight));
    const __m256 right = _mm256_add_ps(_mm256_mul_ps(upperRight, upperWeight), _mm256_mul_ps(lowerRight, lowerWeight));
    return _mm256_add_ps(left, _mm256_mul_ps(_mm256_sub_ps(right, left), tx));
}

// Taps a whole number of pixels apart: every tap of the pixel shares its weights, and a chunk's
// texels lie side by side in the band's planes.
struct SteppedGrid {
    const GridShape& shape;
    const GridPlanes& planes;
    int height;
    float threshold;  // 0..1

    VD_AVX2_EXACT void pixel(int x, int y, float shiftX, float shiftY, const std::uint8_t* centreTexel,
                             std::uint8_t* out) const {
        Selection selection(centreTexel, threshold);
        const float fx = (float(x) + 0.5f + shiftX) - 0.5f, fy = (float(y) + 0.5f + shiftY) - 0.5f;
        const int x0 = floorOf(fx), y0 = floorOf(fy);
        const __m256 tx = _mm256_set1_ps(fx - float(x0));
        const int lower = int((fy - float(y0)) * kWeightOne + 0.5f);
        const __m256 lowerWeight = _mm256_set1_ps(float(lower));
        const __m256 upperWeight = _mm256_set1_ps(float((1 << kWeightBits) - lower));
        const bool whole = fx == float(x0) && lower == 0;
        const int half = shape.half, step = shape.step;
        const float* values = planes.values.data();
        // Each chunk's first tap column and the next, where they lie in a row's channel.
        std::size_t leftPlaces[kMaxChunks], rightPlaces[kMaxChunks];
        for (int chunk = 0; chunk < shape.chunks; ++chunk) {
            const int left = x0 + (chunk * kLanes - half) * step + shape.padLeft;
            leftPlaces[chunk] = planes.columnPlace(left);
            rightPlaces[chunk] = planes.columnPlace(left + 1);
        }
        for (int j = -half; j <= half; ++j) {
            const int upper = std::clamp(y0 + j * step, 0, height - 1);
            const int below = std::clamp(y0 + j * step + 1, 0, height - 1);
            for (int chunk = 0; chunk < shape.chunks; ++chunk) {
                __m256 tap[4];
                for (int c = 0; c < 4; ++c) {
                    const float* top = values + planes.channelStart(upper, c);
                    const float* bottom = values + planes.channelStart(below, c);
                    tap[c] = mixTaps(_mm256_loadu_ps(top + leftPlaces[chunk]), _mm256_loadu_ps(bottom + leftPlaces[chunk]),
                                     _mm256_loadu_ps(top + rightPlaces[chunk]),
                                     _mm256_loadu_ps(bottom + rightPlaces[chunk]), upperWeight, lowerWeight, tx);
                }
                selection.add(tap, gridLanes(chunk * kLanes - half, half, j == 0), whole);
            }
        }
        selection.finish(out);
    }
};

// Channel c of eight packed texels, in levels.
VD_AVX2_EXACT __m256 channelOf(__m256i texels, int c) {
    return _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(texels, 8 * c), _mm256_set1_epi32(0xff)));
}

// Any other grid: each tap column at its own texel and fraction, read from the band's packed
// pixels eight at a time, edges clamped, with the program's coordinates to the last bit.
struct GatheredGrid {
    const BandSlice& slice;
    int half, chunks;
    std::vector<float> offsets;  // each tap column's, then the last repeated to whole chunks
    float threshold;             // 0..1

    VD_AVX2_EXACT void pixel(int x, int y, float shiftX, float shiftY, const std::uint8_t* centreTexel,
                             std::uint8_t* out) const {
        Selection selection(centreTexel, threshold);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
        const float baseX = float(x) + 0.5f + shiftX, baseY = float(y) + 0.5f + shiftY;
        const __m256i lastColumn = _mm256_set1_epi32(slice.width - 1), zero = _mm256_setzero_si256();
        const __m256i one = _mm256_set1_epi32(1);
        __m256i lefts[kMaxChunks], rights[kMaxChunks];
        __m256 fractions[kMaxChunks];
        for (int chunk = 0; chunk < chunks; ++chunk) {
            const __m256 fx = _mm256_sub_ps(
                _mm256_add_ps(_mm256_loadu_ps(offsets.data() + chunk * kLanes), _mm256_set1_ps(baseX)),
                _mm256_set1_ps(0.5f));
            const __m256 floored = _mm256_floor_ps(fx);
            fractions[chunk] = _mm256_sub_ps(fx, floored);
            const __m256i column = _mm256_cvttps_epi32(floored);
            lefts[chunk] = _mm256_max_epi32(zero, _mm256_min_epi32(column, lastColumn));
            rights[chunk] = _mm256_max_epi32(zero, _mm256_min_epi32(_mm256_add_epi32(column, one), lastColumn));
        }
        for (int j = -half; j <= half; ++j) {
            const float fy = (offsets[std::size_t(j + half)] + baseY) - 0.5f;
            const int y0 = floorOf(fy);
            const int lower = int((fy - float(y0)) * kWeightOne + 0.5f);
            const __m256 lowerWeight = _mm256_set1_ps(float(lower));
            const __m256 upperWeight = _mm256_set1_ps(float((1 << kWeightBits) - lower));
            const auto* top = reinterpret_cast<const int*>(bytes + slice.rowStart(y0) * 4);
            const auto* bottom = reinterpret_cast<const int*>(bytes + slice.rowStart(y0 + 1) * 4);
            for (int chunk = 0; chunk < chunks; ++chunk) {
                const __m256i upperLeft = _mm256_i32gather_epi32(top, lefts[chunk], 4);
                const __m256i lowerLeft = _mm256_i32gather_epi32(bottom, lefts[chunk], 4);
                const __m256i upperRight = _mm256_i32gather_epi32(top, rights[chunk], 4);
                const __m256i lowerRight = _mm256_i32gather_epi32(bottom, rights[chunk], 4);
                __m256 tap[4];
                for (int c = 0; c < 4; ++c)
                    tap[c] = mixTaps(channelOf(upperLeft, c), channelOf(lowerLeft, c), channelOf(upperRight, c),
                                     channelOf(lowerRight, c), upperWeight, lowerWeight, fractions[chunk]);
                selection.add(tap, gridLanes(chunk * kLanes - half, half, j == 0), true);
            }
        }
        selection.finish(out);
    }
};

template <typename Grid>
VD_AVX2_EXACT void gridRows(const Grid& grid, const BandSlice& slice, const SmartGridSettings& settings,
                            const Grain& grain, std::uint8_t* rows) {
    const float radius = std::max(0.0f, settings.radius), step = radius / float(std::max(1, settings.half));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(slice.bytes.constData());
    for (int y = slice.start; y < slice.end; ++y) {
        const std::uint8_t* row = bytes + slice.rowStart(y) * 4;
        std::uint8_t* line = rows + qsizetype(y - slice.start) * slice.width * 4;
        const float cy = float(y) + 0.5f;
        for (int x = 0; x < slice.width; ++x) {
            const float cx = float(x) + 0.5f;
            float shiftX = 0, shiftY = 0;
            if (settings.jitter) {
                shiftX = (grain.at(cx + settings.noiseX, cy + settings.noiseY) - 0.5f) * step;
                shiftY = (grain.at(cx + settings.noiseX + 131, cy + settings.noiseY + 71) - 0.5f) * step;
            }
            grid.pixel(x, y, shiftX, shiftY, row + 4 * x, line + 4 * x);
        }
    }
}

VD_AVX2_EXACT void gridRowsAvx2(const BandSlice& slice, const SmartGridSettings& settings, const Grain& grain,
                                std::uint8_t* rows) {
    const GridShape shape(settings);
    const float threshold = settings.threshold / 255.0f;
    if (steppedGrid(settings)) {
        const GridPlanes planes(slice, shape);
        gridRows(SteppedGrid{shape, planes, slice.height, threshold}, slice, settings, grain, rows);
        return;
    }
    GatheredGrid grid{slice, shape.half, shape.chunks, {}, threshold};
    const float radius = std::max(0.0f, settings.radius);
    for (int i = -shape.half; i <= shape.half; ++i) grid.offsets.push_back(radius * float(i) / float(shape.half));
    grid.offsets.resize(std::size_t(shape.chunks * kLanes), grid.offsets.back());
    gridRows(grid, slice, settings, grain, rows);
}

#endif

}  // namespace

bool smartGridOnLanes(const SmartGridSettings& settings) {
#if VD_HAVE_AVX2_PATH
    return kernels::useAvx2() && 2 * std::max(1, settings.half) + 1 <= kMaxChunks * kLanes;
#else
    (void)settings;
    return false;
#endif
}

int smartGridHalo(const SmartGridSettings& settings) {
    if (steppedGrid(settings)) {
        const GridShape shape(settings);
        return shape.half * shape.step + shape.step + 2;
    }
    // The grid's reach, the jitter's half step and the bilinear read's next row.
    const float radius = std::max(0.0f, settings.radius);
    return int(std::ceil(radius + radius / float(std::max(1, settings.half)) / 2)) + 2;
}

void smartGridRows(const BandSlice& slice, const SmartGridSettings& settings, const QImage& noise,
                   std::uint8_t* rows) {
    Grain grain;
    if (!noise.isNull()) grain = {noise.constBits(), noise.width(), noise.height(), noise.bytesPerLine()};
#if VD_HAVE_AVX2_PATH
    gridRowsAvx2(slice, settings, grain, rows);
#else
    (void)slice;
    (void)settings;
    (void)rows;
#endif
}

}  // namespace vd
