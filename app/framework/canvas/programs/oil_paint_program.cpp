#include "framework/canvas/programs/oil_paint_program.h"

#include "framework/canvas/fragment_program.h"
#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/programs/builtin_fragment_programs.h"
#include "framework/canvas/programs/program_math.h"
#include "framework/canvas/programs/texel_lanes.h"
#include "framework/canvas/programs/texel_reads.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__GNUC__)
// Vectors of eight pass only between inlined functions here: no call's ABI is at stake.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace vd {

using namespace program_math;

namespace {

struct OilUniforms {
    float width, height, top, pass, smoothing, steps, bristle, strokeLength, lightX, lightY, shine, lighting, shiftX,
        shiftY, inverseScale;
};

OilUniforms uniformsOf(const FragmentArgs& args) {
    const auto& u = args.uniforms;
    return {u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7], u[8], u[9], u[10], u[11], u[12], u[13], u[14]};
}

// What one span of a pass reads: the samplers with the scale from picture pixels to each one's
// texels, and the weights of a stroke's steps.
struct OilSources {
    const FragmentSampler& picture;
    const FragmentSampler& flow;
    const FragmentSampler& noise;
    // The flow field's squares, as oilFlowSquares() lays them out.
    const FragmentSampler& squares;
    float pictureX, pictureY, flowX, flowY;
    int steps;
    // Index i: the Gaussian weight of step i of steps along a stroke.
    std::vector<float> weights;
};

OilSources sourcesOf(const FragmentArgs& args, const OilUniforms& u) {
    const FragmentSampler& picture = args.samplers[0];
    const FragmentSampler& flow = args.samplers[1];
    OilSources s{picture,
                 flow,
                 args.samplers[2],
                 args.samplers[3],
                 float(picture.width) / u.width,
                 float(picture.height) / u.height,
                 float(flow.width) / u.width,
                 float(flow.height) / u.height,
                 std::max(1, int(u.steps)),
                 {}};
    s.weights.resize(std::size_t(s.steps) + 1);
    for (int i = 1; i <= s.steps; ++i) {
        const float t = float(i) / float(s.steps);
        s.weights[std::size_t(i)] = std::exp(-2 * t * t);
    }
    return s;
}

// Both passes on vector lanes, a pixel a lane: Float4 where SSE is all there is, Float32x8 with
// AVX. Every step of a pixel's maths is the scalar expression's, so a pixel's colour is the same
// in any lane of either.
template <typename Lanes>
struct OilLanes {
    static constexpr int kCount = kLaneCount<Lanes>;

    static VD_INLINE Lanes splat(float v) { return Lanes{} + v; }

    // a < b ? a : b lane by lane, std::min(b, a)'s answer (b where either is not a number).
    static VD_INLINE Lanes lesser(Lanes a, Lanes b) { return a < b ? a : b; }

    // std::max(a, b) lane by lane: b where a < b, else a.
    static VD_INLINE Lanes greater(Lanes a, Lanes b) { return a < b ? b : a; }

    // std::clamp(v, low, high) lane by lane.
    static VD_INLINE Lanes clamped(Lanes v, float low, float high) {
        return v < low ? splat(low) : splat(high) < v ? splat(high) : v;
    }

    // The field's stroke direction at each lane's point.
    struct FlowLanes {
        Lanes dx, dy, anisotropy;
    };

    // The stroke directions of doubled angles (c, sine), lane by lane, as unit vectors. The field
    // holds (cos 2a, sin 2a) for the stroke angle a in (-90, 90] degrees, and (1 + cos 2a, sin 2a)
    // = 2 cos a (cos a, sin a) points along a itself: square roots to normalise instead of an arc
    // tangent, a cosine and a sine at every step. No direction at all reads as angle 0, a doubled
    // angle of exactly 180 degrees as 90.
    static VD_INLINE void unitLanes(Lanes c, Lanes sine, Lanes& dx, Lanes& dy) {
        const Lanes half = sqrtLanes(c * c + sine * sine) + c;
        const Lanes length = half * half + sine * sine;
        const auto some = length > 1e-20f;
        const auto backwards = c < 0;
        const Lanes zero{}, one = zero + 1;
        const Lanes inverse = one / sqrtLanes(some ? length : one);
        dx = some ? half * inverse : backwards ? zero : one;
        dy = some ? sine * inverse : backwards ? one : zero;
    }

    template <Reads Kind>
    static VD_INLINE FlowLanes flowAt(const OilSources& s, Lanes x, Lanes y) {
        Lanes levels[3];
        laneTexelLevels<3, Kind>(s.flow, x * s.flowX, y * s.flowY, levels);
        const Lanes c = levels[0] * (1.0f / 255.0f), sine = levels[1] * (1.0f / 255.0f);
        FlowLanes f{{}, {}, levels[2] * (1.0f / 255.0f)};
        unitLanes(c * 2 - 1, sine * 2 - 1, f.dx, f.dy);
        return f;
    }

    // The strokes of a vector of pixels, traced side by side, a pixel a lane: three lines across
    // the flow through each pixel, each line followed both ways. The six kinds of stroke are six
    // vectors whose reads and square roots overlap: one stroke alone would wait for each step's
    // reads and roots before it can take the next. Kind j follows line j % 3, backwards from j = 3.
    static constexpr int kStrokeKinds = 6;

    struct StrokeLanes {
        Lanes x[kStrokeKinds], y[kStrokeKinds];
        Lanes step;
        // Channel c of the paint each kind of stroke gathered, in levels.
        Lanes paint[kStrokeKinds][4] = {};
    };

    // What the reads below give a level in: one, or kWeightOne where every read lies inside.
    template <Reads Kind>
    static constexpr float kReadScale = Kind == Reads::clamped ? 1.0f : 1 / kWeightOne;

    // The reads at every kind of stroke's points, scaled to the sampler's texels, in levels times
    // 1 / kReadScale.
    template <int Channels, Reads Kind>
    static VD_INLINE void readRuns(const FragmentSampler& sampler, const Lanes (&x)[kStrokeKinds],
                                   const Lanes (&y)[kStrokeKinds], float scaleX, float scaleY,
                                   Lanes (&out)[kStrokeKinds][Channels]) {
        if constexpr (Kind == Reads::clamped) {
            for (int j = 0; j < kStrokeKinds; ++j)
                laneTexelLevels<Channels>(sampler, x[j] * scaleX, y[j] * scaleY, out[j]);
        } else {
            Lanes tx[kStrokeKinds], ty[kStrokeKinds];
            for (int j = 0; j < kStrokeKinds; ++j) tx[j] = x[j] * scaleX, ty[j] = y[j] * scaleY;
            insideTexelSums<Channels, kStrokeKinds>(sampler, tx, ty, out);
        }
    }

    // The flow field's cos and sin at every kind of stroke's points, as readRuns gives them: from
    // the field's squares where every read lies inside.
    template <Reads Kind>
    static VD_INLINE void flowRuns(const OilSources& s, const Lanes (&x)[kStrokeKinds], const Lanes (&y)[kStrokeKinds],
                                   Lanes (&out)[kStrokeKinds][2]) {
        if constexpr (Kind == Reads::clamped) {
            readRuns<2, Kind>(s.flow, x, y, s.flowX, s.flowY, out);
        } else {
            Lanes fx[kStrokeKinds], fy[kStrokeKinds];
            for (int j = 0; j < kStrokeKinds; ++j) fx[j] = x[j] * s.flowX, fy[j] = y[j] * s.flowY;
            insideSquareSums<kStrokeKinds>(s.squares, fx, fy, out);
        }
    }

    // Each stroke from (x, y) along the field, its first step taken in its direction times the
    // field's, every later one keeping the way the previous one went, gathering its weighted paint.
    // The paint at a step's end is read after the field there and the next step's direction: the
    // reads a later step waits for go first, and the paint's, which none waits for, fill the wait
    // for the direction's roots. Round i + 1 reads the paint of step i.
    template <Reads Kind>
    static VD_INLINE void traceStrokes(const OilSources& s, StrokeLanes& strokes) {
        Lanes previousX[kStrokeKinds] = {}, previousY[kStrokeKinds] = {};
        const Lanes zero{}, one = zero + 1;
        for (int i = 1; i <= s.steps + 1; ++i) {
            Lanes dx[kStrokeKinds], dy[kStrokeKinds];
            if (i <= s.steps) {
                Lanes f[kStrokeKinds][2];
                flowRuns<Kind>(s, strokes.x, strokes.y, f);
                for (int j = 0; j < kStrokeKinds; ++j) {
                    constexpr float kUnit = 2.0f / 255.0f * kReadScale<Kind>;
                    unitLanes(f[j][0] * kUnit - 1, f[j][1] * kUnit - 1, dx[j], dy[j]);
                    const Lanes turn = i == 1                                            ? (j < 3 ? one : zero - one)
                                       : dx[j] * previousX[j] + dy[j] * previousY[j] < 0 ? zero - one
                                                                                         : one;
                    dx[j] *= turn, dy[j] *= turn;
                    previousX[j] = dx[j], previousY[j] = dy[j];
                }
            }
            if (i > 1) {
                const float weight = s.weights[std::size_t(i - 1)] * kReadScale<Kind>;
                Lanes paint[kStrokeKinds][4];
                readRuns<4, Kind>(s.picture, strokes.x, strokes.y, s.pictureX, s.pictureY, paint);
                for (int j = 0; j < kStrokeKinds; ++j)
                    for (int c = 0; c < 4; ++c) strokes.paint[j][c] += paint[j][c] * weight;
            }
            if (i <= s.steps)
                for (int j = 0; j < kStrokeKinds; ++j)
                    strokes.x[j] += dx[j] * strokes.step, strokes.y[j] += dy[j] * strokes.step;
        }
    }

    // The stroke pass's premultiplied RGBA in 0..1 of a vector of pixels: the strokes' straight
    // mean colour, painted with the pixel's own alpha. Inside is Reads::inside where every read
    // lies inside (the pixels' own are at texel centres then), else Reads::clamped.
    template <Reads Inside>
    static VD_INLINE void strokes(const OilSources& s, const OilUniforms& u, Lanes x, Lanes y, Lanes (&out)[4]) {
        constexpr Reads kOwn = Inside == Reads::inside ? Reads::centres : Reads::clamped;
        const FlowLanes f = flowAt<Inside>(s, x, y);
        Lanes lineX[3], lineY[3];
        for (int line = 0; line < 3; ++line) {
            const float across = float(line - 1) * 0.5f * u.smoothing;
            lineX[line] = x - f.dy * across, lineY[line] = y + f.dx * across;
        }
        StrokeLanes lanes;
        lanes.step = u.strokeLength * (0.35f + 0.65f * f.anisotropy) / float(s.steps);
        for (int j = 0; j < kStrokeKinds; ++j) lanes.x[j] = lineX[j % 3], lanes.y[j] = lineY[j % 3];
        traceStrokes<Inside>(s, lanes);
        // The middle line runs through the pixel itself (x - dy 0 is x): its centre is the
        // pixel's own read.
        Lanes picture[4];
        laneTexelLevels<4, kOwn>(s.picture, x * s.pictureX, y * s.pictureY, picture);
        Lanes sum[4] = {};
        for (int line = 0; line < 3; ++line) {
            Lanes centre[4];
            if (line == 1)
                std::copy_n(picture, 4, centre);
            else
                laneTexelLevels<4, Inside>(s.picture, lineX[line] * s.pictureX, lineY[line] * s.pictureY, centre);
            const float weight = line == 1 ? 1.0f : 0.5f;
            for (int c = 0; c < 4; ++c)
                sum[c] += (centre[c] + lanes.paint[line][c] + lanes.paint[line + 3][c]) * weight;
        }
        const Lanes alpha = picture[3] * (1.0f / 255.0f);
        const auto painted = sum[3] > 0;
        for (int c = 0; c < 3; ++c) out[c] = painted ? lesser(sum[c] / sum[3] * alpha, alpha) : Lanes{};
        out[3] = alpha;
    }

    // Premultiplied levels as straight colour in 0..1 (straight() of them in one division), alpha
    // too.
    static VD_INLINE void straightOf(Lanes (&levels)[4]) {
        const auto opaque = levels[3] > 0;
        for (int c = 0; c < 3; ++c) levels[c] = opaque ? lesser(splat(1), levels[c] / levels[3]) : Lanes{};
        levels[3] = opaque ? levels[3] * (1.0f / 255.0f) : Lanes{};
    }

    // The frost noise in 0..1, tiled, stretched four times along the stroke.
    static VD_INLINE Lanes bristleNoise(const OilSources& s, const OilUniforms& u, Lanes x, Lanes y,
                                        const FlowLanes& f) {
        const FragmentSampler& noise = s.noise;
        if (noise.width <= 0 || noise.height <= 0) return splat(0.5f);
        const Lanes lx = (x + u.shiftX) * u.inverseScale, ly = (y + u.shiftY) * u.inverseScale;
        const Lanes along = (lx * f.dx + ly * f.dy) / 4, across = -lx * f.dy + ly * f.dx;
        const Lanes column = along / float(noise.width), row = across / float(noise.height);
        return nearestTexelLevels0(noise, (column - floorLanes(column)) * float(noise.width),
                                   (row - floorLanes(row)) * float(noise.height)) *
               (1.0f / 255.0f);
    }

    static VD_INLINE Lanes luminanceOf(const Lanes (&straight)[4]) {
        return 0.2126f * straight[0] + 0.7152f * straight[1] + 0.0722f * straight[2];
    }

    // The paint's height right of, left of, below and above each point: its luminance and the
    // bristle.
    template <Reads Kind>
    static VD_INLINE void heightsAround(const OilSources& s, const OilUniforms& u, Lanes x, Lanes y, const FlowLanes& f,
                                        Lanes (&heights)[4]) {
        const float offsetX[4] = {1, -1, 0, 0}, offsetY[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            const Lanes px = x + offsetX[k], py = y + offsetY[k];
            Lanes levels[4];
            laneTexelLevels<4, Kind>(s.picture, px * s.pictureX, py * s.pictureY, levels);
            straightOf(levels);
            heights[k] = luminanceOf(levels) + u.bristle * 0.08f * (bristleNoise(s, u, px, py, f) - 0.5f);
        }
    }

    // v^24 by squaring.
    static VD_INLINE Lanes power24(Lanes v) {
        const Lanes cube = v * v * v, sixth = cube * cube, twelfth = sixth * sixth;
        return twelfth * twelfth;
    }

    // The body pass's premultiplied RGBA in 0..1 of a vector of pixels: the paint lit as a height
    // field, or shaded by the bristles alone. Inside as for strokes().
    template <Reads Inside>
    static VD_INLINE void body(const OilSources& s, const OilUniforms& u, Lanes x, Lanes y, Lanes (&out)[4]) {
        constexpr Reads kOwn = Inside == Reads::inside ? Reads::centres : Reads::clamped;
        const FlowLanes f = flowAt<Inside>(s, x, y);
        Lanes paint[4];
        laneTexelLevels<4, kOwn>(s.picture, x * s.pictureX, y * s.pictureY, paint);
        straightOf(paint);
        Lanes shade, highlight{};
        if (u.lighting >= 0.5f) {
            Lanes heights[4];
            heightsAround<kOwn>(s, u, x, y, f, heights);
            const Lanes gx = heights[0] - heights[1], gy = heights[2] - heights[3];
            const Lanes nx = -gx * 6, ny = -gy * 6, length = sqrtLanes(nx * nx + ny * ny + 1);
            const float lz = 0.8f, lLength = std::sqrt(u.lightX * u.lightX + u.lightY * u.lightY + lz * lz);
            const Lanes facing = (nx * u.lightX + ny * u.lightY + lz) / (length * lLength);
            shade = 0.35f + 0.65f * greater(Lanes{}, facing) / (lz / lLength);
            const Lanes reflected = greater(Lanes{}, 2 * facing * (1 / length) - lz / lLength);
            highlight = u.shine * 0.12f * power24(reflected);
        } else {
            shade = 1 + u.bristle * 0.03f * (bristleNoise(s, u, x, y, f) - 0.5f);
        }
        const Lanes a = clamped(paint[3], 0, 1);
        for (int c = 0; c < 3; ++c) out[c] = clamped(paint[c] * shade + highlight, 0, 1) * a;
        out[3] = a;
    }

    // Pixels first to first + kCount of a span as lanes, the last pixel again past its end.
    static VD_INLINE Lanes spanLanes(const float* values, int first, int count, float offset) {
        Lanes lanes;
        for (int k = 0; k < kCount; ++k) lanes[k] = values[std::min(first + k, count - 1)] + offset;
        return lanes;
    }

    static VD_INLINE void storePixels(const Lanes (&channels)[4], int pixels, float* rgba) {
        for (int k = 0; k < pixels; ++k)
            for (int c = 0; c < 4; ++c) rgba[4 * k + c] = channels[c][k];
    }

    // One vector of pixels of a pass: the strokes, or the body.
    template <bool Strokes, Reads Inside>
    static VD_INLINE void shadeVector(const OilSources& s, const OilUniforms& u, const Lanes& x, const Lanes& y,
                                      Lanes (&out)[4]) {
        if constexpr (Strokes)
            strokes<Inside>(s, u, x, y, out);
        else
            body<Inside>(s, u, x, y, out);
    }

    // Vectors holds shade<Strokes, Inside>(), shadeVector's instance for this build, each its own
    // function: one holding all four would leave the compiler too much to allocate registers for.
    template <typename Vectors>
    static VD_INLINE void shadeOilSpan(const FragmentArgs& args, const float* xs, const float* ys, int count,
                                       float* rgba) {
        const OilUniforms u = uniformsOf(args);
        // A picture or flow field without texels paints nothing.
        if (args.samplers[0].width <= 0 || args.samplers[0].height <= 0 || args.samplers[1].width <= 0 ||
            args.samplers[1].height <= 0) {
            std::fill_n(rgba, 4 * count, 0.0f);
            return;
        }
        const OilSources sources = sourcesOf(args, u);
        // How far a stroke's reads reach from its pixel: half the smoothing across, a stroke's
        // length along (no step is longer than its share of it), a texel for the mix and one for
        // rounding.
        const float strokeReach = 0.5f * std::abs(u.smoothing) + std::abs(u.strokeLength) + 2;
        // Squares of another field than the flow's are never read.
        const FragmentSampler& squares = sources.squares;
        const bool squaresFit = squares.width == 2 * sources.flow.width && squares.height == sources.flow.height &&
                                squares.bytesPerLine >= 8 * std::int64_t(sources.flow.width) &&
                                wordAddressable(squares);
        for (int i = 0; i < count; i += kCount) {
            const Lanes x = spanLanes(xs, i, count, 0), y = spanLanes(ys, i, count, u.top);
            Lanes out[4];
            if (u.pass < 0.5f) {
                if (squaresFit && readsInside(sources.picture, x, y, strokeReach, sources.pictureX, sources.pictureY) &&
                    readsInside(sources.flow, x, y, strokeReach, sources.flowX, sources.flowY))
                    Vectors::template shade<true, Reads::inside>(sources, u, x, y, out);
                else
                    Vectors::template shade<true, Reads::clamped>(sources, u, x, y, out);
            } else if (readsInside(sources.picture, x, y, 2, sources.pictureX, sources.pictureY) &&
                       readsInside(sources.flow, x, y, 2, sources.flowX, sources.flowY)) {
                Vectors::template shade<false, Reads::inside>(sources, u, x, y, out);
            } else {
                Vectors::template shade<false, Reads::clamped>(sources, u, x, y, out);
            }
            storePixels(out, std::min(kCount, count - i), rgba + 4 * i);
        }
    }
};

// The same loops on four lanes for any x86-64 and on eight for AVX2, with the same results on both.
struct PortableVectors {
    template <bool Strokes, Reads Inside>
    [[gnu::noinline]] static void shade(const OilSources& s, const OilUniforms& u, const Float4& x, const Float4& y,
                                        Float4 (&out)[4]) {
        OilLanes<Float4>::shadeVector<Strokes, Inside>(s, u, x, y, out);
    }
};

void shadeOilPortable(const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
    OilLanes<Float4>::shadeOilSpan<PortableVectors>(args, xs, ys, count, rgba);
}

#if VD_HAVE_AVX2_PATH
struct Avx2Vectors {
    template <bool Strokes, Reads Inside>
    [[gnu::noinline]] VD_AVX2_EXACT static void shade(const OilSources& s, const OilUniforms& u, const Float32x8& x,
                                                      const Float32x8& y, Float32x8 (&out)[4]) {
        OilLanes<Float32x8>::shadeVector<Strokes, Inside>(s, u, x, y, out);
    }
};

VD_AVX2_EXACT void shadeOilAvx2(const FragmentArgs& args, const float* xs, const float* ys, int count, float* rgba) {
    OilLanes<Float32x8>::shadeOilSpan<Avx2Vectors>(args, xs, ys, count, rgba);
}
#endif

}  // namespace

QImage oilFlowSquares(const QImage& flow) {
    // The bytes as the program's samplers hold them; no conversion may touch the squares' bytes,
    // which are no colours.
    constexpr QImage::Format kSampled = QImage::Format_RGBA8888_Premultiplied;
    const QImage field = flow.format() == kSampled ? flow : flow.convertToFormat(kSampled);
    const int w = field.width(), h = field.height();
    QImage squares(2 * w, h, kSampled);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* top = field.constScanLine(y);
        const std::uint8_t* bottom = field.constScanLine(std::min(y + 1, h - 1));
        std::uint8_t* out = squares.scanLine(y);
        for (int x = 0; x < w; ++x)
            for (int side = 0; side < 2; ++side) {
                const int column = 4 * std::min(x + side, w - 1);
                std::uint8_t* square = out + 8 * x + 4 * side;
                square[0] = top[column], square[1] = bottom[column];
                square[2] = top[column + 1], square[3] = bottom[column + 1];
            }
    }
    return squares;
}

FragmentProgram oilPaintProgram() {
    return oilPaintProgramFor(kernels::useAvx2());
}

FragmentProgram oilPaintProgramFor(bool avx2) {
    FragmentProgram program;
    program.assetName = kOilPaintProgram;
    program.uniformCount = kOilPaintUniformCount;
    program.samplerCount = 4;
    program.shadeRow = shadeOilPortable;
#if VD_HAVE_AVX2_PATH
    if (avx2) program.shadeRow = shadeOilAvx2;
#endif
    return program;
}

}  // namespace vd
