#include "framework/canvas/kernels/mesh_rasterizer.h"

#include "framework/async/worker_pool.h"
#include "framework/canvas/kernels/backdrop_filter.h"
#include "framework/canvas/kernels/band_runner.h"
#include "framework/canvas/kernels/cpu_dispatch.h"
#include "framework/canvas/kernels/image_allocation.h"
#include "framework/canvas/kernels/one_to_one_cover.h"
#include "framework/canvas/kernels/pixel_math.h"
#include "framework/canvas/kernels/row_claims.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

#if VD_HAVE_AVX2_PATH
#include <immintrin.h>
#endif

namespace vd::kernels {

namespace {

using u8 = std::uint8_t;
using u32 = std::uint32_t;

// Coordinates beyond this are off every image; clamping keeps the edge arithmetic finite.
constexpr double kCoordinateLimit = 1 << 24;

struct Edge {
    // E(p) = a·x + b·y + c, positive inside. The same edge walked the other way gives exactly
    // the negated coefficients, so two triangles that share it split its pixels exactly.
    double a = 0, b = 0, c = 0;
    bool outline = false;  // on the mesh's outline: anti-aliased
    double invLength = 0;
    double invA = 0;          // 1 / a, or 0
    double outlineReach = 0;  // E at half a pixel outside the edge
    bool owns = false;        // pixels exactly on the edge belong to this side
    // A vertical edge (b = 0) cuts every row at the same pixel: end holds that span end,
    // worked out once for the triangle.
    bool sameOnEveryRow = false;
    int end = 0;

    double at(double x, double y) const { return a * x + b * y + c; }
};

// The coefficients alone: enough to test on which side of the edge a point lies.
Edge lineOf(QPointF from, QPointF to) {
    Edge e;
    e.a = from.y() - to.y();
    e.b = to.x() - from.x();
    e.c = from.x() * to.y() - to.x() * from.y();
    return e;
}

Edge edgeOf(QPointF from, QPointF to, bool outline) {
    Edge e = lineOf(from, to);
    e.outline = outline;
    e.owns = e.a > 0 || (e.a == 0 && e.b > 0);
    e.invA = e.a != 0 ? 1 / e.a : 0;
    if (outline) {
        // Only outline edges measure distances; the square root is dear in a mesh of many cells.
        const double length = std::hypot(e.a, e.b);
        e.invLength = length > 0 ? 1 / length : 0;
        e.outlineReach = -0.5 * length;
    }
    return e;
}

// std::floor and std::ceil, exactly, without the library call the baseline instruction set
// needs: they run a few times for every span.
inline double floorOf(double x) {
    if (!(std::abs(x) < 0x1p52)) return std::floor(x);  // already whole, or not a number
    const double t = double(std::int64_t(x));
    return t > x ? t - 1 : t;
}
inline double ceilOf(double x) {
    if (!(std::abs(x) < 0x1p52)) return std::ceil(x);
    const double t = double(std::int64_t(x));
    return t < x ? t + 1 : t;
}

// A quantity that varies linearly over the device plane: v(x, y) = dx·x + dy·y + v0.
struct Linear {
    double dx = 0, dy = 0, v0 = 0;
    double at(double x, double y) const { return dx * x + dy * y + v0; }
};

// Where a set-up triangle lies, small enough for every band to scan and sort.
struct Key {
    int top, bottom, left, right, order;
};

// What every row reads comes first: one cache line, where a row meets some hundred triangles.
struct Triangle {
    int top = 0, bottom = 0, left = 0, right = 0;  // device pixel bounds, inclusive-exclusive
    // The span ends that hold on every row, and the slanted edges that bound the start (a > 0)
    // and the end (a < 0) of a row's span.
    int fixedFirst = 0, fixedLast = 0;
    std::uint8_t startCount = 0, endCount = 0;
    std::array<std::uint8_t, 3> startEdges{}, endEdges{};
    bool anyOutline = false;  // some edge is on the outline: coverage to work out
    // Set when the image lies on the device pixels one to one: pixel (x, y) shows texel
    // (x + shiftX, y + shiftY) of level 0, which the sampler copies without filtering.
    bool shifted = false;
    int shiftX = 0, shiftY = 0;
    int order = 0;  // place in the mesh's list of triangles
    int level = 0;  // mip level to sample
    std::array<Edge, 3> edges;
    Linear u, v;                  // image pixel coordinates at mip level 0
    std::array<Linear, 4> color;  // premultiplied RGBA 0..255, when the mesh has colours
    // A patch of joined triangles: where its members are listed, and how many there are.
    int firstMember = 0, memberCount = 0;
};

// Room for the set-up triangles and the patches joined from them, each constructed in place
// when it is first written: the bands set theirs up on the pool, so the fresh pages are first
// touched there instead of being cleared on one thread beforehand.
class ShapeStore {
  public:
    explicit ShapeStore(std::size_t capacity)
        : _shapes(std::allocator<Triangle>().allocate(capacity)), _capacity(capacity) {}
    ShapeStore(const ShapeStore&) = delete;
    ShapeStore& operator=(const ShapeStore&) = delete;
    ~ShapeStore() { std::allocator<Triangle>().deallocate(_shapes, _capacity); }

    // Constructs shape i, which must lie below the size given to resize.
    Triangle& fresh(std::size_t i) { return *new (_shapes + i) Triangle; }
    Triangle& operator[](std::size_t i) { return _shapes[i]; }
    const Triangle& operator[](std::size_t i) const { return _shapes[i]; }
    std::size_t size() const { return _size; }
    // Shapes below size are all constructed by the caller with fresh.
    void resize(std::size_t size) { _size = std::min(size, _capacity); }
    void push_back(const Triangle& shape) {
        if (_size == _capacity) throw std::logic_error("mesh shape store is full");
        new (_shapes + _size++) Triangle(shape);
    }

  private:
    static_assert(std::is_trivially_destructible_v<Triangle>);
    Triangle* _shapes;
    std::size_t _capacity;
    std::size_t _size = 0;
};

// Spreads every input bit over the whole word (the finaliser of splitmix64).
inline std::uint64_t mixBits(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// For every vertex, the first vertex at the same position: meshes without shared indices
// still find their interior edges.
std::vector<std::uint32_t> samePositions(const std::vector<QPointF>& positions) {
    const std::size_t n = positions.size();
    auto bitsOf = [](double v) { return std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v); };
    std::size_t size = 16;
    while (size < n * 2) size *= 2;
    std::vector<std::uint32_t> table(size, std::uint32_t(-1));
    std::vector<std::uint32_t> same(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t x = bitsOf(positions[i].x()), y = bitsOf(positions[i].y());
        std::size_t slot = std::size_t(mixBits(x ^ mixBits(y))) & (size - 1);
        while (true) {
            const std::uint32_t held = table[slot];
            if (held == std::uint32_t(-1)) {
                table[slot] = std::uint32_t(i);
                same[i] = std::uint32_t(i);
                break;
            }
            if (bitsOf(positions[held].x()) == x && bitsOf(positions[held].y()) == y) {
                same[i] = held;
                break;
            }
            slot = (slot + 1) & (size - 1);
        }
    }
    return same;
}

// Marks a triangle that joinOneToOne leaves alone; others hold their texel shift, packed.
constexpr std::int64_t kNotJoinable = std::numeric_limits<std::int64_t>::min();

// What setting up the triangles writes for each of them, each only to its own entries. The
// entries are left as they come from the allocator until clear: the pool's threads clear their
// own, so the fresh pages are first touched there instead of on the calling thread.
struct SetUpState {
    // How each triangle's edges meet the rest of the mesh (ends compared by their merged vertex
    // numbers): bit k of outline set when no other triangle uses its edge from vertex k to vertex
    // k + 1, and neighbour[k] the one other triangle that does (-1 for none or several).
    std::unique_ptr<std::uint8_t[]> outline;
    std::unique_ptr<std::array<int, 3>[]> neighbour;
    // What joining needs of each triangle, kept apart from the large set-up triangles it would
    // otherwise have to read.
    std::unique_ptr<std::int64_t[]> shiftOf;
    std::unique_ptr<Key[]> placed;  // where each lies, or no rows
    std::unique_ptr<std::uint8_t[]> deferred, joined;

    explicit SetUpState(std::size_t n)
        : outline(std::make_unique_for_overwrite<std::uint8_t[]>(n)),
          neighbour(std::make_unique_for_overwrite<std::array<int, 3>[]>(n)),
          shiftOf(std::make_unique_for_overwrite<std::int64_t[]>(n)),
          placed(std::make_unique_for_overwrite<Key[]>(n)),
          deferred(std::make_unique_for_overwrite<std::uint8_t[]>(n)),
          joined(std::make_unique_for_overwrite<std::uint8_t[]>(n)) {}

    // Triangles [begin, end) as none is set up yet.
    void clear(int begin, int end) {
        for (int i = begin; i < end; ++i) {
            outline[i] = 0;
            neighbour[i] = {-1, -1, -1};
            shiftOf[i] = kNotJoinable;
            placed[i] = {0, 0, 0, 0, i};
            deferred[i] = joined[i] = 0;
        }
    }
};

// The edges filed under their lower ends: others[start[v], start[v + 1]) are those of vertex v,
// the upper end in the high half, the edge (triangle × 3 + k) in the low half. Each edge is
// looked up in its short run there: the lists stay in cache, where a hash of all edges missed
// it on nearly every look-up.
class EdgeIndex {
  public:
    EdgeIndex(const std::vector<std::array<int, 3>>& triangles, const std::vector<std::uint32_t>& same)
        : _triangles(triangles), _same(same), _start(same.size() + 1, 0) {
        for (const auto& t : triangles)
            for (int k = 0; k < 3; ++k) ++_start[endsOf(t, k).first + 1];
        for (std::size_t i = 1; i < _start.size(); ++i) _start[i] += _start[i - 1];
        std::vector<std::uint32_t> fill(_start.begin(), _start.end() - 1);
        _others.resize(std::size_t(_start.back()));
        for (std::size_t i = 0; i < triangles.size(); ++i)
            for (int k = 0; k < 3; ++k) {
                const auto [low, high] = endsOf(triangles[i], k);
                _others[fill[low]++] = std::uint64_t(high) << 32 | std::uint64_t(i * 3 + k);
            }
        for (std::size_t v = 0; v + 1 < _start.size(); ++v)
            if (_start[v + 1] - _start[v] > kScanned)
                std::sort(_others.begin() + _start[v], _others.begin() + _start[v + 1]);
    }

    // Fills in triangle i's outline bits and neighbours.
    void link(std::size_t i, std::uint8_t& outline, std::array<int, 3>& neighbour) const {
        for (int k = 0; k < 3; ++k) {
            const auto [low, high] = endsOf(_triangles[i], k);
            auto first = _others.begin() + _start[low], last = _others.begin() + _start[low + 1];
            if (last - first > std::ptrdiff_t(kScanned)) {
                first = std::lower_bound(first, last, std::uint64_t(high) << 32);
                last = std::upper_bound(first, last, std::uint64_t(high) << 32 | 0xFFFFFFFFu);
            }
            const std::uint32_t self = std::uint32_t(i * 3 + k);
            int count = 0;
            std::uint32_t other = self;
            for (auto at = first; at != last; ++at)
                if (std::uint32_t(*at >> 32) == high) {
                    ++count;
                    if (std::uint32_t(*at) != self) other = std::uint32_t(*at);
                }
            if (count == 1) outline |= std::uint8_t(1 << k);
            if (count == 2 && other / 3 != i) neighbour[k] = int(other / 3);
        }
    }

  private:
    // Most runs are a handful long and are scanned; the long runs of a fan are sorted and searched.
    static constexpr std::uint32_t kScanned = 32;
    std::pair<std::uint32_t, std::uint32_t> endsOf(const std::array<int, 3>& t, int k) const {
        const std::uint32_t a = _same[t[k]], b = _same[t[(k + 1) % 3]];
        return {std::min(a, b), std::max(a, b)};
    }
    const std::vector<std::array<int, 3>>& _triangles;
    const std::vector<std::uint32_t>& _same;
    std::vector<std::uint32_t> _start;
    std::vector<std::uint64_t> _others;
};

// Calls visit with the vertex numbers of each triangle the mesh draws: its index triples that
// name vertices it has, or its vertices three by three without indices.
template <typename Visit>
void forEachTriangle(const TriangleMesh& mesh, Visit&& visit) {
    const int n = int(mesh.positions.size());
    if (mesh.indices.empty()) {
        for (int i = 0; i + 2 < n; i += 3) visit(std::array<int, 3>{i, i + 1, i + 2});
        return;
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a < std::uint32_t(n) && b < std::uint32_t(n) && c < std::uint32_t(n))
            visit(std::array<int, 3>{int(a), int(b), int(c)});
    }
}

std::vector<std::array<int, 3>> trianglesOf(const TriangleMesh& mesh) {
    std::vector<std::array<int, 3>> out;
    out.reserve(mesh.indices.empty() ? mesh.positions.size() / 3 : mesh.indices.size() / 3);
    forEachTriangle(mesh, [&](const std::array<int, 3>& t) { out.push_back(t); });
    return out;
}

QPointF clampPoint(QPointF p) {
    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return QPointF(0, 0);
    return QPointF(std::clamp(p.x(), -kCoordinateLimit, kCoordinateLimit),
                   std::clamp(p.y(), -kCoordinateLimit, kCoordinateLimit));
}

// Premultiplied RGBA 0..255 of an ARGB colour.
std::array<double, 4> premultiplied(std::uint32_t argb) {
    const double a = argb >> 24;
    return {((argb >> 16) & 0xFF) * a / 255, ((argb >> 8) & 0xFF) * a / 255, (argb & 0xFF) * a / 255, a};
}

#if VD_HAVE_AVX2_PATH
typedef std::int32_t Int32x8 __attribute__((vector_size(32)));

// (a (256 - w) + b w) >> 8 in 16-bit lanes, a pixel's four channels sharing its weight: exact,
// as the products and their sum stay below 2^16.
VD_AVX2 inline __m256i lerp16(__m256i a, __m256i b, __m256i w) {
    const __m256i rest = _mm256_sub_epi16(_mm256_set1_epi16(256), w);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, rest), _mm256_mullo_epi16(b, w)), 8);
}

// The 16.16 bilinear filter below with its truncating steps for the pixels of one unpacked half
// (unpacklo or unpackhi) of four gathered texel vectors.
VD_AVX2 inline __m256i filterHalf(__m256i p00, __m256i p10, __m256i p01, __m256i p11, __m256i wx, __m256i wy) {
    return lerp16(lerp16(p00, p10, wx), lerp16(p01, p11, wx), wy);
}

// Each lane within [0, last].
VD_AVX2 inline Int32x8 clampLanes(Int32x8 value, int last) {
    value = value < 0 ? 0 : value;
    return value > last ? last : value;
}

VD_AVX2 inline __m256i gatherTexels(const int* texels, int perRow, Int32x8 x, Int32x8 y) {
    return _mm256_i32gather_epi32(texels, __m256i(y * perRow + x), 4);
}

// The filter of eight pixels from their four texel vectors, with the weights in the same pixel order.
VD_AVX2 inline __m256i filterTexels(__m256i p00, __m256i p10, __m256i p01, __m256i p11, __m256i tx, __m256i ty) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low =
        filterHalf(_mm256_unpacklo_epi8(p00, zero), _mm256_unpacklo_epi8(p10, zero), _mm256_unpacklo_epi8(p01, zero),
                   _mm256_unpacklo_epi8(p11, zero), _mm256_unpacklo_epi32(tx, tx), _mm256_unpacklo_epi32(ty, ty));
    const __m256i high =
        filterHalf(_mm256_unpackhi_epi8(p00, zero), _mm256_unpackhi_epi8(p10, zero), _mm256_unpackhi_epi8(p01, zero),
                   _mm256_unpackhi_epi8(p11, zero), _mm256_unpackhi_epi32(tx, tx), _mm256_unpackhi_epi32(ty, ty));
    return _mm256_packus_epi16(low, high);
}

// Eight pixels' four texels each where some may lie on the image's last column or row: every
// texel gathered on its own, the neighbours clamped.
VD_AVX2 inline __m256i filterClamped(const int* texels, int perRow, int width, int height, Int32x8 u, Int32x8 v,
                                     __m256i tx, __m256i ty) {
    const Int32x8 x0 = clampLanes(u >> 16, width - 1), y0 = clampLanes(v >> 16, height - 1);
    const Int32x8 x1 = clampLanes((u >> 16) + 1, width - 1), y1 = clampLanes((v >> 16) + 1, height - 1);
    return filterTexels(gatherTexels(texels, perRow, x0, y0), gatherTexels(texels, perRow, x1, y0),
                        gatherTexels(texels, perRow, x0, y1), gatherTexels(texels, perRow, x1, y1), tx, ty);
}

// The left texels (even words) or their right neighbours (odd words) of two loads of four
// texel pairs, in the pixel order 0 1 4 5 | 2 3 6 7.
template <int kOdd>
VD_AVX2 inline __m256i pairHalves(__m256i first, __m256i second) {
    return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castsi256_ps(first), _mm256_castsi256_ps(second),
                                                 kOdd ? _MM_SHUFFLE(3, 1, 3, 1) : _MM_SHUFFLE(2, 0, 2, 0)));
}

// The texel pairs (a texel and its right neighbour) at four texel indices, loaded one by one:
// the gather instructions are slower here.
VD_AVX2 inline __m256i texelPairs(const u8* bits, int a, int b, int c, int d) {
    const auto pair = [bits](int index) { return reinterpret_cast<const double*>(bits + std::int64_t(index) * 4); };
    const __m128d first = _mm_loadh_pd(_mm_load_sd(pair(a)), pair(b));
    const __m128d second = _mm_loadh_pd(_mm_load_sd(pair(c)), pair(d));
    return _mm256_castpd_si256(_mm256_insertf128_pd(_mm256_castpd128_pd256(first), second, 1));
}

// Swaps the middle two quarters of a vector: the pixel order 0 1 4 5 | 2 3 6 7 and back.
VD_AVX2 inline __m256i swapMiddle(__m256i value) {
    return _mm256_permute4x64_epi64(value, _MM_SHUFFLE(3, 1, 2, 0));
}

// Eight pixels whose four texels all lie in the image (x0 < width - 1, y0 < height - 1): each
// texel and its right neighbour are one 8-byte load, half the loads of filterClamped.
VD_AVX2 inline __m256i filterPairs(const u8* bits, int perRow, Int32x8 x0, Int32x8 y0, __m256i tx, __m256i ty) {
    alignas(32) int at[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), __m256i(y0 * perRow + x0));
    const __m256i top0 = texelPairs(bits, at[0], at[1], at[2], at[3]);
    const __m256i top1 = texelPairs(bits, at[4], at[5], at[6], at[7]);
    const __m256i bottom0 = texelPairs(bits, at[0] + perRow, at[1] + perRow, at[2] + perRow, at[3] + perRow);
    const __m256i bottom1 = texelPairs(bits, at[4] + perRow, at[5] + perRow, at[6] + perRow, at[7] + perRow);
    return swapMiddle(filterTexels(pairHalves<0>(top0, top1), pairHalves<1>(top0, top1),
                                   pairHalves<0>(bottom0, bottom1), pairHalves<1>(bottom0, bottom1), swapMiddle(tx),
                                   swapMiddle(ty)));
}

// The eight texels from at on, lane i taking texel column[i].
VD_AVX2 inline __m256i spreadTexels(const u8* at, __m256i column) {
    return _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), column);
}

// Eight pixels whose top-left texels lie within eight neighbouring columns and two neighbouring
// rows (as a gently warped raster's do), with a column and a row to spare on the right and
// below: each row's texels are two vector loads, spread over the pixels by permutes.
VD_AVX2 inline __m256i filterWindow(const u8* bits, std::int64_t stride, int left, int top, Int32x8 x0, Int32x8 y0,
                                    __m256i tx, __m256i ty) {
    const __m256i column = __m256i(x0 - left);
    const __m256i lower = __m256i(y0 > top);  // all ones where the pixel's rows start one further down
    const u8* row0 = bits + top * stride + std::int64_t(left) * 4;
    const u8* row2 = row0 + stride * (_mm256_testz_si256(lower, lower) ? 1 : 2);
    const __m256i a0 = spreadTexels(row0, column), b0 = spreadTexels(row0 + 4, column);
    const __m256i a1 = spreadTexels(row0 + stride, column), b1 = spreadTexels(row0 + stride + 4, column);
    const __m256i a2 = spreadTexels(row2, column), b2 = spreadTexels(row2 + 4, column);
    return filterTexels(_mm256_blendv_epi8(a0, a1, lower), _mm256_blendv_epi8(b0, b1, lower),
                        _mm256_blendv_epi8(a1, a2, lower), _mm256_blendv_epi8(b1, b2, lower), tx, ty);
}

// Eight pixels whose four texels all lie in the image: through the window where it fits, else
// through texel pairs. The lanes are in order along the row, so their coordinates are too.
VD_AVX2 inline __m256i filterInside(const u8* bits, std::int64_t stride, int width, int height, Int32x8 u, Int32x8 v,
                                    __m256i tx, __m256i ty) {
    const Int32x8 x0 = clampLanes(u >> 16, width - 2), y0 = clampLanes(v >> 16, height - 2);
    const int left = std::min(x0[0], x0[7]), top = std::min(y0[0], y0[7]);
    if (std::max(x0[0], x0[7]) - left < 8 && std::max(y0[0], y0[7]) - top < 2 && left + 9 <= width && top + 3 <= height)
        return filterWindow(bits, stride, left, top, x0, y0, tx, ty);
    return filterPairs(bits, int(stride / 4), x0, y0, tx, ty);
}

// The bilinear loop of Sampler::sampleRow for all count pixels, eight at a time with the texels
// gathered; the coordinates (16.16) and the texel indices must fit 32 bits. The lanes of the last
// group that lie past count are clamped into the image and not stored.
VD_AVX2 void bilinearGroups(const u8* bits, std::int64_t stride, int width, int height, bool inside, std::int32_t fu,
                            std::int32_t fv, std::int32_t dfu, std::int32_t dfv, int count, u8* out) {
    const Int32x8 step = {0, 1, 2, 3, 4, 5, 6, 7};
    Int32x8 u = fu + step * dfu, v = fv + step * dfv;
    const auto* texels = reinterpret_cast<const int*>(bits);
    const int perRow = int(stride / 4);
    for (int i = 0; i < count; i += 8, u += 8 * dfu, v += 8 * dfv) {
        // Each pixel's weight in both 16-bit halves of its lane.
        const __m256i tx = __m256i(((u >> 8) & 0xFF) * 0x10001), ty = __m256i(((v >> 8) & 0xFF) * 0x10001);
        const __m256i pixels = inside ? filterInside(bits, stride, width, height, u, v, tx, ty)
                                      : filterClamped(texels, perRow, width, height, u, v, tx, ty);
        if (i + 8 <= count) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i * 4), pixels);
        } else {
            alignas(32) u8 last[32];
            _mm256_store_si256(reinterpret_cast<__m256i*>(last), pixels);
            std::memcpy(out + i * 4, last, std::size_t(count - i) * 4);
        }
    }
}
#endif

class Sampler {
  public:
    Sampler(const ShaderData& data, int levels) : _data(data) {
        _levels.push_back(data.image);
        for (int i = 1; i <= levels && _levels.back().width() > 1 && _levels.back().height() > 1; ++i)
            _levels.push_back(shrinkByBox(_levels.back(), 2));
        for (const QImage& level : _levels)
            _planes.push_back(Plane{level.constBits(), level.bytesPerLine(), level.width(), level.height(),
                                    double(level.width()) / data.image.width(),
                                    double(level.height()) / data.image.height()});
        _clamped = data.tileX == TileMode::clamp && data.tileY == TileMode::clamp;
    }

    // Premultiplied RGBA of count pixels whose level-0 image coordinates start at (u, v) and
    // step by (du, dv), from pixel skip on: the same bytes as those pixels of the whole row.
    void sampleRow(double u, double v, double du, double dv, int level, int count, u8* out, int skip = 0) const {
        const Plane& p = _planes[std::min(level, int(_planes.size()) - 1)];
        u *= p.scaleX;
        du *= p.scaleX;
        v *= p.scaleY;
        dv *= p.scaleY;
        if (_data.quality == FilterQuality::none) {
            // Stepped as the whole row steps: each addition rounds.
            for (int i = 0; i < skip; ++i, u += du, v += dv) {
            }
            for (int i = 0; i < count; ++i, u += du, v += dv) {
                const u8* t = texel(p, floorToIndex(float(u)), floorToIndex(float(v)));
                if (t)
                    std::memcpy(out + i * 4, t, 4);
                else
                    std::memset(out + i * 4, 0, 4);
            }
            return;
        }
        // 16.16 fixed point, weights in 1/256 and two truncating steps, as QPainter filters:
        // meshes and images drawn side by side agree.
        constexpr double kOne = 65536;
        constexpr double kLimit = double(1 << 30) * kOne;
        auto fixed = [&](double x) { return std::int64_t(floorOf(std::clamp(x * kOne, -kLimit, kLimit) + 0.5)); };
        const std::int64_t dfu = fixed(du), dfv = fixed(dv);
        std::int64_t fu = fixed(u - 0.5) + dfu * skip, fv = fixed(v - 0.5) + dfv * skip;
        const std::int64_t lastU = fu + dfu * (count - 1), lastV = fv + dfv * (count - 1);
        const std::int64_t maxU = std::int64_t(p.width - 1) << 16, maxV = std::int64_t(p.height - 1) << 16;
        const bool inside = std::min(fu, lastU) >= 0 && std::max(fu, lastU) < maxU && std::min(fv, lastV) >= 0 &&
                            std::max(fv, lastV) < maxV;
        if (dfv == 0 && dfu == kOne && (fu & 0xFF00) == 0 && (fv & 0xFF00) == 0 && fu >= 0 && lastU <= maxU &&
            fv >= 0 && fv <= maxV) {
            // Texel centres one to one: the weights of the neighbours are all zero, so the texels
            // pass as they are, up to and including the last column and row (whatever the tiling).
            const u8* texels = p.bits + (fv >> 16) * p.stride + (fu >> 16) * 4;
            std::memcpy(out, texels, std::size_t(count) * 4);
            return;
        }
        if (inside || _clamped) {
            int i = 0;
#if VD_HAVE_AVX2_PATH
            constexpr std::int64_t kLanes = std::int64_t(1) << 30;
            const bool lanesFit = std::max({std::abs(fu), std::abs(lastU), std::abs(fv), std::abs(lastV)}) < kLanes &&
                                  std::abs(dfu) < kLanes / 64 && std::abs(dfv) < kLanes / 64 && p.stride % 4 == 0 &&
                                  std::int64_t(p.height) * (p.stride / 4) < kLanes;
            if (lanesFit && useAvx2()) {
                bilinearGroups(p.bits, p.stride, p.width, p.height, inside, std::int32_t(fu), std::int32_t(fv),
                               std::int32_t(dfu), std::int32_t(dfv), count, out);
                return;
            }
#endif
            for (; i < count; ++i, fu += dfu, fv += dfv) {
                int x0 = int(fu >> 16), y0 = int(fv >> 16), x1 = x0 + 1, y1 = y0 + 1;
                if (!inside) {
                    x1 = std::clamp(x1, 0, p.width - 1);
                    y1 = std::clamp(y1, 0, p.height - 1);
                    x0 = std::clamp(x0, 0, p.width - 1);
                    y0 = std::clamp(y0, 0, p.height - 1);
                }
                const u32 tx = u32(fu >> 8) & 0xFF, ty = u32(fv >> 8) & 0xFF;
                const u8* r0 = p.bits + y0 * p.stride;
                const u8* r1 = p.bits + y1 * p.stride;
                const u8* p00 = r0 + x0 * 4;
                const u8* p10 = r0 + x1 * 4;
                const u8* p01 = r1 + x0 * 4;
                const u8* p11 = r1 + x1 * 4;
                u8* o = out + i * 4;
                for (int c = 0; c < 4; ++c) {
                    const u32 top = (p00[c] * (256 - tx) + p10[c] * tx) >> 8;
                    const u32 bottom = (p01[c] * (256 - tx) + p11[c] * tx) >> 8;
                    o[c] = u8((top * (256 - ty) + bottom * ty) >> 8);
                }
            }
            return;
        }
        for (int i = 0; i < count; ++i, fu += dfu, fv += dfv) {
            const int x0 = int(std::clamp<std::int64_t>(fu >> 16, -(1 << 30), 1 << 30));
            const int y0 = int(std::clamp<std::int64_t>(fv >> 16, -(1 << 30), 1 << 30));
            const u32 tx = u32(fu >> 8) & 0xFF, ty = u32(fv >> 8) & 0xFF;
            const u8* p00 = texel(p, x0, y0);
            const u8* p10 = texel(p, x0 + 1, y0);
            const u8* p01 = texel(p, x0, y0 + 1);
            const u8* p11 = texel(p, x0 + 1, y0 + 1);
            u8* o = out + i * 4;
            for (int c = 0; c < 4; ++c) {
                const u32 top = ((p00 ? p00[c] : 0) * (256 - tx) + (p10 ? p10[c] : 0) * tx) >> 8;
                const u32 bottom = ((p01 ? p01[c] : 0) * (256 - tx) + (p11 ? p11[c] : 0) * tx) >> 8;
                o[c] = u8((top * (256 - ty) + bottom * ty) >> 8);
            }
        }
    }

    // The count texels of level 0's row y from column x on when they all lie in the image, else
    // null: what sampleRow gives for texel centres one to one, whatever the tiling and quality
    // (the neighbours' filter weights are zero).
    const u8* texelsAt(int x, int y, int count) const {
        const Plane& p = _planes.front();
        if (x < 0 || y < 0 || y >= p.height || x > p.width - count) return nullptr;
        return p.bits + y * p.stride + std::int64_t(x) * 4;
    }

  private:
    struct Plane {
        const u8* bits;
        std::int64_t stride;
        int width, height;
        double scaleX, scaleY;
    };

    const u8* texel(const Plane& p, int x, int y) const {
        const int tx = tileIndex(x, p.width, _data.tileX);
        const int ty = tileIndex(y, p.height, _data.tileY);
        if (tx < 0 || ty < 0) return nullptr;
        return p.bits + ty * p.stride + tx * 4;
    }

    const ShaderData& _data;
    std::vector<QImage> _levels;
    std::vector<Plane> _planes;
    bool _clamped = false;
};

// Whether a pixel centre where edge e has the given value lies on its inner side (coverage aside).
inline bool passesEdge(const Edge& e, double value) {
    return e.outline ? value * e.invLength + 0.5 > 0 : (value > 0 || (value == 0 && e.owns));
}

// The first pixel in [left, right] from which on edge e (a > 0) passes on the row through py,
// no further left than where the estimate puts it; right when none does. The estimate is
// mostly one pixel short, so the first two candidates are both tested and picked without a
// branch that the row's many triangles would mispredict.
inline int spanStart(const Edge& e, double py, int left, int right) {
    const double threshold = e.outline ? e.outlineReach : 0.0;
    const double x = (threshold - e.b * py - e.c) * e.invA - 0.5;
    int first = int(std::clamp(floorOf(x), double(left), double(right)));
    const bool at0 = passesEdge(e, e.at(first + 0.5, py)), at1 = passesEdge(e, e.at(first + 1.5, py));
    if (at0 || at1) return std::min(at0 ? first : first + 1, right);
    first = std::min(first + 2, right);
    while (first < right && !passesEdge(e, e.at(first + 0.5, py))) ++first;
    return first;
}

// The mirror of spanStart for an edge with a < 0: one past the last pixel that passes.
inline int spanEnd(const Edge& e, double py, int left, int right) {
    const double threshold = e.outline ? e.outlineReach : 0.0;
    const double x = (threshold - e.b * py - e.c) * e.invA - 0.5;
    int last = int(std::clamp(ceilOf(x) + 1, double(left), double(right)));
    const bool at0 = passesEdge(e, e.at(last - 0.5, py)), at1 = passesEdge(e, e.at(last - 1.5, py));
    if (at0 || at1) return std::max(at0 ? last : last - 1, left);
    last = std::max(last - 2, left);
    while (last > left && !passesEdge(e, e.at(last - 0.5, py))) --last;
    return last;
}

// The pixels [first, last) of row y whose centres pass the triangle's edge tests (empty when
// first >= last). An edge's test is monotonic along the row (rounding never reverses an
// order), so each edge bounds the end it faces on its own.
std::pair<int, int> spanOf(const Triangle& tri, int y) {
    const double py = y + 0.5;
    int first = tri.fixedFirst, last = tri.fixedLast;
    for (int k = 0; k < tri.startCount; ++k)
        first = std::max(first, spanStart(tri.edges[tri.startEdges[k]], py, tri.left, tri.right));
    for (int k = 0; k < tri.endCount; ++k)
        last = std::min(last, spanEnd(tri.edges[tri.endEdges[k]], py, tri.left, tri.right));
    return {first, last};
}

// The pixel bounds in area of a shape within bounds, a pixel wider each way; false when empty.
bool boundShape(Triangle& tri, const QRectF& bounds, const QRect& area) {
    tri.left = std::max(area.left(), int(std::floor(bounds.left())) - 1);
    tri.right = std::min(area.right() + 1, int(std::ceil(bounds.right())) + 1);
    tri.top = std::max(area.top(), int(std::floor(bounds.top())) - 1);
    tri.bottom = std::min(area.bottom() + 1, int(std::ceil(bounds.bottom())) + 1);
    return tri.left < tri.right && tri.top < tri.bottom;
}

// Places a convex shape, the pixels whose centres pass all count edges (inside positive) within
// bounds, in tri: its pixel bounds in area, the rows its horizontal edges let through, the span
// ends its vertical edges fix and the slanted edges that bound each end of a row's span (their
// indices into edges, at most three each). False when no row is left.
bool placeShape(Triangle& tri, Edge* edges, int count, const QRectF& bounds, const QRect& area) {
    if (!boundShape(tri, bounds, area)) return false;
    // With b = 0 the row's term is a signed zero, which changes no test and no estimate.
    // A horizontal edge (a = 0) passes whole rows or none, and the rows it passes follow one
    // another (its value moves one way down the image): it narrows the shape's rows once.
    for (int k = 0; k < count; ++k) {
        Edge& e = edges[k];
        e.sameOnEveryRow = e.b == 0 && e.a != 0;
        if (e.sameOnEveryRow)
            e.end = e.a > 0 ? spanStart(e, 0.5, tri.left, tri.right) : spanEnd(e, 0.5, tri.left, tri.right);
        if (e.a != 0) continue;
        const auto rowPasses = [&](int row) { return passesEdge(e, e.at(tri.left + 0.5, row + 0.5)); };
        const double threshold = e.outline ? e.outlineReach : 0.0;
        const double guess = floorOf((threshold - e.c) / e.b - 0.5);
        int row = int(std::clamp(guess, double(tri.top), double(tri.bottom)));
        if (e.b > 0) {  // passes from some row on
            while (row > tri.top && rowPasses(row - 1)) --row;
            while (row < tri.bottom && !rowPasses(row)) ++row;
            tri.top = row;
        } else {  // passes up to some row
            while (row < tri.bottom && rowPasses(row)) ++row;
            while (row > tri.top && !rowPasses(row - 1)) --row;
            tri.bottom = row;
        }
    }
    if (tri.top >= tri.bottom) return false;
    tri.fixedFirst = tri.left;
    tri.fixedLast = tri.right;
    tri.startCount = tri.endCount = 0;
    tri.anyOutline = false;
    for (int k = 0; k < count; ++k) {
        const Edge& e = edges[k];
        tri.anyOutline |= e.outline;
        if (e.a > 0) {
            if (e.sameOnEveryRow)
                tri.fixedFirst = std::max(tri.fixedFirst, e.end);
            else if (tri.startCount < 3)
                tri.startEdges[tri.startCount++] = std::uint8_t(k);
            else
                return false;
        } else if (e.a < 0) {
            if (e.sameOnEveryRow)
                tri.fixedLast = std::min(tri.fixedLast, e.end);
            else if (tri.endCount < 3)
                tri.endEdges[tri.endCount++] = std::uint8_t(k);
            else
                return false;
        }
    }
    return true;
}

// The bounds reach a row further each way than the pixel centres: rows at either end whose span
// is empty are dropped once here instead of being tried on every pass. False when none is left.
bool trimEmptyRows(Triangle& tri) {
    const auto rowIsEmpty = [&](int row) {
        const auto [first, last] = spanOf(tri, row);
        return first >= last;
    };
    while (tri.top < tri.bottom && rowIsEmpty(tri.top)) ++tri.top;
    while (tri.bottom > tri.top && rowIsEmpty(tri.bottom - 1)) --tri.bottom;
    return tri.top < tri.bottom;
}

// Whether a boundary running a → b → c turns inward at b, or runs straight on along an axis
// (where b can be left out exactly). Turns too slight to tell from rounding count as neither.
bool turnsInward(QPointF a, QPointF b, QPointF c) {
    const double ux = b.x() - a.x(), uy = b.y() - a.y(), vx = c.x() - b.x(), vy = c.y() - b.y();
    if ((a.x() == b.x() && b.x() == c.x()) || (a.y() == b.y() && b.y() == c.y())) return ux * vx + uy * vy > 0;
    const double cross = ux * vy - uy * vx;
    return cross > 0 && cross * cross > 1e-18 * (ux * ux + uy * uy) * (vx * vx + vy * vy);
}

// Whether an axis-aligned line at this coordinate runs through pixel centres, or so near that
// rounding decides on which side they lie.
bool nearPixelCentres(double coordinate) {
    return std::abs(coordinate - (std::floor(coordinate) + 0.5)) < 0x1p-20;
}

bool alongAxis(QPointF a, QPointF b) {
    return a.x() == b.x() || a.y() == b.y();
}

std::int64_t packShift(int x, int y) {
    return std::int64_t(std::uint64_t(std::uint32_t(x)) << 32 | std::uint32_t(y));
}

// Joins one-to-one triangles into convex patches. Where pixel (x, y) shows texel (x + shiftX,
// y + shiftY) it does not matter which triangle a pixel belongs to, only that it belongs to one:
// triangles with the same shift that share edges are drawn as the convex shape they make
// together, whose row spans are then one copy instead of one per triangle. A patch keeps the
// triangles' own outer edges, so it meets the triangles around it exactly as they did; it has no
// outline edge, at most three slanted edges and at most one horizontal or vertical edge each way.
// Which triangles end up together changes no pixel, so runs of the mesh's triangles are joined
// on their own, on the pool.
struct JoinInput {
    const std::vector<std::array<int, 3>>& indexTriangles;
    const std::vector<std::uint32_t>& same;
    const std::vector<QPointF>& device;
    const QRect& area;
};

// The patches one run of triangles makes, firstMember counting from the start of members.
struct PatchRun {
    std::vector<Triangle> patches;
    std::vector<int> members;
};

// The merged vertex numbers the triangles of [begin, end) use: [low, high], or low > high.
std::pair<std::uint32_t, std::uint32_t> vertexSpan(const JoinInput& in, int begin, int end) {
    std::uint32_t low = std::numeric_limits<std::uint32_t>::max(), high = 0;
    for (int i = begin; i < end; ++i) {
        for (const int v : in.indexTriangles[i]) {
            low = std::min(low, in.same[v]);
            high = std::max(high, in.same[v]);
        }
    }
    return {low, high};
}

// Joins the joinable triangles of [begin, end) among themselves: marks them joined in state and
// takes their rows from its placed (both only in [begin, end)), and lists the patches in run.
void joinRun(const JoinInput& in, int begin, int end, SetUpState& state, PatchRun& run) {
    const auto [low, high] = vertexSpan(in, begin, end);
    if (low > high) return;
    const auto shiftOf = [&state](int i) { return state.shiftOf[std::size_t(i)]; };
    const QRect& area = in.area;
    const int n = end - begin;
    const auto joinable = [&](int i) { return i >= begin && i < end && shiftOf(i) != kNotJoinable; };
    // Vertices numbered from low, so the run's own lists stay as short as its span.
    const QPointF* device = in.device.data() + low;
    // For every joinable triangle, its merged vertex numbers in the order its edges were set up
    // in, and the triangle across each of those edges (the one from corner k to corner k + 1).
    std::vector<std::array<std::uint32_t, 3>> corners(static_cast<std::size_t>(n));
    std::vector<std::array<int, 3>> across(static_cast<std::size_t>(n));
    for (int i = begin; i < end; ++i) {
        if (!joinable(i)) continue;
        const std::array<int, 3>& t = in.indexTriangles[i];
        std::array<std::uint32_t, 3> c{in.same[t[0]] - low, in.same[t[1]] - low, in.same[t[2]] - low};
        const std::array<int, 3>& nb = state.neighbour[std::size_t(i)];
        if (lineOf(device[c[0]], device[c[1]]).at(device[c[2]].x(), device[c[2]].y()) < 0) {
            std::swap(c[1], c[2]);
            across[i - begin] = {nb[2], nb[1], nb[0]};
        } else {
            across[i - begin] = nb;
        }
        corners[i - begin] = c;
    }
    std::vector<char> done(std::size_t(n), 0);
    const std::size_t vertices = std::size_t(high - low) + 1;
    std::vector<std::uint32_t> next(vertices), prev(vertices);
    // The triangle whose edge runs from the vertex to next, as triangle × 3 + edge.
    std::vector<int> owner(vertices);
    std::vector<char> onChain(vertices, 0);
    std::vector<int> members;
    std::vector<std::uint32_t> queue;
    // Rows are cheapest as few wide shapes: every patch first grows across the edges that cross
    // rows, and only then up and down. The first pass starts only patches that can grow sideways.
    for (int pass = 0; pass < 2; ++pass)
        for (int seed = begin; seed < end; ++seed) {
            if (done[seed - begin] || !joinable(seed)) continue;
            done[seed - begin] = 1;
            const std::array<std::uint32_t, 3> c = corners[seed - begin];
            for (int k = 0; k < 3; ++k) {
                next[c[k]] = c[(k + 1) % 3];
                prev[c[(k + 1) % 3]] = c[k];
                owner[c[k]] = seed * 3 + k;
                onChain[c[k]] = 1;
            }
            members.assign(1, seed);
            queue.assign(c.begin(), c.end());
            int slanted = int(!alongAxis(device[c[0]], device[c[1]])) + int(!alongAxis(device[c[1]], device[c[2]])) +
                          int(!alongAxis(device[c[2]], device[c[0]]));
            // The edges are tried in the order they appear; one that could not join may once the
            // patch has grown elsewhere, so the boundary is tried again while it still grows.
            bool sideways = true;
            for (int sweep = 0; sweep < 8; ++sweep) {
                const std::size_t before = members.size();
                int turnedAway = 0;  // joins the shape refused, which it may take once grown
                for (std::size_t qi = 0; qi < queue.size(); ++qi) {
                    const std::uint32_t p = queue[qi], q = next[p];
                    if (!onChain[p] || (sideways && device[p].y() == device[q].y())) continue;
                    const int other = across[std::size_t(owner[p] / 3 - begin)][owner[p] % 3];
                    if (other < 0 || !joinable(other) || done[other - begin]) continue;
                    if (shiftOf(other) != shiftOf(seed)) continue;
                    const std::array<std::uint32_t, 3>& oc = corners[other - begin];
                    int at = -1;  // the neighbour runs q → p → w
                    for (int k = 0; k < 3; ++k)
                        if (oc[k] == q && oc[(k + 1) % 3] == p) at = k;
                    if (at < 0) continue;
                    const std::uint32_t w = oc[(at + 2) % 3];
                    if (onChain[w]) continue;
                    const QPointF dp = device[p], dq = device[q], dw = device[w];
                    const int grown =
                        slanted - int(!alongAxis(dp, dq)) + int(!alongAxis(dp, dw)) + int(!alongAxis(dw, dq));
                    if (grown > 3 || !turnsInward(device[prev[p]], dp, dw) || !turnsInward(dw, dq, device[next[q]])) {
                        ++turnedAway;
                        continue;
                    }
                    slanted = grown;
                    next[p] = w;
                    prev[w] = p;
                    next[w] = q;
                    prev[q] = w;
                    owner[p] = other * 3 + (at + 1) % 3;
                    owner[w] = other * 3 + (at + 2) % 3;
                    onChain[w] = 1;
                    done[other - begin] = 1;
                    members.push_back(other);
                    queue.push_back(p);
                    queue.push_back(w);
                }
                // Every other refusal is final, so without one the boundary is done with this way.
                if (members.size() == before || turnedAway == 0) {
                    if (!sideways || (pass == 0 && members.size() == 1)) break;
                    sideways = false;
                }
                // Again from the whole boundary as it is now.
                queue.clear();
                const std::uint32_t start = c[0];
                std::uint32_t v = start;
                do {
                    queue.push_back(v);
                    v = next[v];
                } while (v != start);
            }
            // Where the boundary turns, leaving out vertices on straight runs.
            std::array<QPointF, 8> turns;
            int count = 0;
            bool fits = true;
            {
                const std::uint32_t start = c[0];
                std::uint32_t v = start;
                do {
                    const QPointF a = device[prev[v]], b = device[v], d = device[next[v]];
                    const bool vertical = a.x() == b.x() && b.x() == d.x(),
                               horizontal = a.y() == b.y() && b.y() == d.y();
                    if (!(vertical || horizontal)) {
                        if (count < int(turns.size()))
                            turns[count++] = b;
                        else
                            fits = false;
                    } else if (nearPixelCentres(vertical ? b.x() : b.y())) {
                        // One edge for the whole run would decide the pixel centres on it for
                        // all its pieces at once, where the triangles beside decide piece by piece.
                        fits = false;
                    }
                    onChain[v] = 0;
                    v = next[v];
                } while (v != start);
            }
            if (members.size() < 2) {
                if (pass == 0) done[seed - begin] = 0;  // another patch may still take it in
                continue;
            }
            // A patch that comes to nothing leaves its triangles to be drawn one by one: trying
            // them again from every other seed among them could take time that grows as the
            // square of their number.
            if (!fits || count < 3) continue;
            std::array<Edge, 8> edges;
            double minX = turns[0].x(), maxX = minX, minY = turns[0].y(), maxY = minY;
            for (int k = 0; k < count; ++k) {
                edges[k] = edgeOf(turns[k], turns[(k + 1) % count], false);
                minX = std::min(minX, turns[k].x());
                maxX = std::max(maxX, turns[k].x());
                minY = std::min(minY, turns[k].y());
                maxY = std::max(maxY, turns[k].y());
            }
            Triangle patch;
            patch.shifted = true;
            patch.shiftX = int(std::int32_t(std::uint32_t(std::uint64_t(shiftOf(seed)) >> 32)));
            patch.shiftY = int(std::int32_t(std::uint32_t(std::uint64_t(shiftOf(seed)))));
            if (!placeShape(patch, edges.data(), count, QRectF(QPointF(minX, minY), QPointF(maxX, maxY)), area))
                continue;
            // Only the slanted edges are read row by row: they move into the shape's own three.
            int kept = 0;
            for (int k = 0; k < patch.startCount; ++k) {
                patch.edges[kept] = edges[patch.startEdges[k]];
                patch.startEdges[k] = std::uint8_t(kept++);
            }
            for (int k = 0; k < patch.endCount; ++k) {
                patch.edges[kept] = edges[patch.endEdges[k]];
                patch.endEdges[k] = std::uint8_t(kept++);
            }
            for (int k = kept; k < 3; ++k) patch.edges[k] = Edge{};
            patch.u = Linear{1, 0, double(patch.shiftX)};
            patch.v = Linear{0, 1, double(patch.shiftY)};
            patch.order = seed;
            if (!trimEmptyRows(patch)) continue;
            patch.firstMember = int(run.members.size());
            patch.memberCount = int(members.size());
            for (const int m : members) {
                state.placed[std::size_t(m)] = {0, 0, 0, 0, m};
                state.joined[std::size_t(m)] = 1;
                run.members.push_back(m);
            }
            run.patches.push_back(patch);
        }
}

// Wide areas are drawn in columns of about this many pixels, each in bands as many times taller
// as there are columns: a warp's rows cross many rows of the image, and the texels a band of whole
// rows reads outgrow the cache before the rows below come to read them again (on one core a 2048²
// flag drew in three quarters of the time; narrower or wider columns gained less).
constexpr int kColumnWidth = 512;

// A band's own thread takes its rows this many at a time; a thread with nothing left takes the
// lower half of what is left of a band while at least kRowsWorthTaking are (each share it takes
// costs it the band's triangles found and sorted again).
constexpr int kRowsTakenAtOnce = 4;
constexpr int kRowsWorthTaking = 16;

// The columns [left, right) of column k of count over area.
std::pair<int, int> columnOf(const QRect& area, int k, int count) {
    return {area.left() + int(std::int64_t(area.width()) * k / count),
            area.left() + int(std::int64_t(area.width()) * (k + 1) / count)};
}

// Triangles that follow each other in the list, which in a grid lie together, are set up and
// joined in runs of this many on the pool.
constexpr int kRunLength = 512;
// Their triangles are set up in pieces of this many, a whole number of them to a run.
constexpr int kSetUpPiece = 64;
static_assert(kRunLength % kSetUpPiece == 0);

// Whether each run's lists, which cover its vertex span, stay small beside the mesh: not where
// the runs' spans add up to far more (its triangles list far-apart vertices together).
bool runsFit(const JoinInput& in) {
    const int n = int(in.indexTriangles.size());
    std::uint64_t spans = 0;
    for (int begin = 0; begin < n; begin += kRunLength) {
        const auto [low, high] = vertexSpan(in, begin, std::min(n, begin + kRunLength));
        if (low <= high) spans += std::uint64_t(high - low) + 1;
    }
    return spans <= 4 * std::uint64_t(in.device.size()) + std::uint64_t(n);
}

// Appends the runs' patches to shapes and placed, in run order, and lists their members in memberList.
void keepPatches(std::vector<PatchRun>& found, ShapeStore& shapes, std::vector<Key>& placed,
                 std::vector<int>& memberList) {
    for (PatchRun& run : found) {
        const int offset = int(memberList.size());
        memberList.insert(memberList.end(), run.members.begin(), run.members.end());
        for (Triangle& patch : run.patches) {
            patch.firstMember += offset;
            placed.push_back({patch.top, patch.bottom, patch.left, patch.right, int(shapes.size())});
            shapes.push_back(patch);
        }
    }
}

// What a band draws from: the shapes that reach it, where they are stored, the members of the
// patches among them and the state their set-up left.
struct BandShapes {
    const std::vector<Key>& keys;
    const ShapeStore& store;
    const std::vector<int>& members;
    const SetUpState& state;
};

// Draws a one-to-one cover as rows of the image's own texels, the opacity applied as the
// triangles apply it: false, drawing nothing, where some of its texels lie off the image (there
// the tiling decides).
bool drawCover(const OneToOneCover& cover, const MeshPaint& paint, const QRect& area, const MeshSpanSink& sink) {
    const QImage& image = paint.image->image;
    if (!image.rect().contains(cover.rect.translated(cover.shiftX, cover.shiftY))) return false;
    const QRect drawn = cover.rect & area;
    if (drawn.isEmpty()) return true;
    const u8* bits = image.constBits();
    const std::int64_t stride = image.bytesPerLine();
    const std::uint32_t alpha = std::uint32_t(std::lround(std::clamp(paint.alpha, 0.0f, 1.0f) * 255));
    const int width = drawn.width();
    forEachBand(drawn.height(), width, [&](int begin, int end) {
        std::vector<u8> faded(alpha == 255 ? 0 : std::size_t(width) * 4);
        for (int y = drawn.top() + begin; y < drawn.top() + end; ++y) {
            const u8* texels = bits + (y + cover.shiftY) * stride + std::int64_t(drawn.left() + cover.shiftX) * 4;
            if (alpha != 255) {
                for (std::size_t i = 0; i < faded.size(); ++i) faded[i] = mulDiv255(texels[i], alpha);
                texels = faded.data();
            }
            sink(y, drawn.left(), width, texels, nullptr);
        }
    });
    return true;
}

}  // namespace

QRect meshDeviceBounds(const TriangleMesh& mesh, const QTransform& ctm) {
    // Each vertex a triangle uses, mapped once however many triangles share it.
    std::vector<std::uint8_t> used(mesh.positions.size(), 0);
    bool any = false;
    forEachTriangle(mesh, [&](const std::array<int, 3>& t) {
        for (const int i : t) used[std::size_t(i)] = 1;
        any = true;
    });
    if (!any) return {};
    const bool untransformed = ctm.type() == QTransform::TxNone;
    double left = kCoordinateLimit, top = kCoordinateLimit, right = -kCoordinateLimit, bottom = -kCoordinateLimit;
    for (std::size_t i = 0; i < used.size(); ++i) {
        if (!used[i]) continue;
        const QPointF p = clampPoint(untransformed ? mesh.positions[i] : ctm.map(mesh.positions[i]));
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    // One pixel more for the anti-aliased outline.
    return QRect(QPoint(int(std::floor(left)) - 1, int(std::floor(top)) - 1),
                 QPoint(int(std::ceil(right)), int(std::ceil(bottom))));
}

void rasterizeMesh(const TriangleMesh& mesh, const QTransform& ctm, const MeshPaint& paint, const QRect& area,
                   const MeshSpanSink& sink) {
    if (area.isEmpty()) return;
    const bool hasTex = !mesh.texCoords.empty();
    const bool hasColors = !mesh.colors.empty();
    const std::vector<std::array<int, 3>> indexTriangles = trianglesOf(mesh);
    const std::vector<std::uint32_t> same = samePositions(mesh.positions);

    QTransform imageFromLocal;
    if (paint.image) imageFromLocal = paint.image->matrix.inverted();
    const bool mipmaps = paint.image && paint.image->quality >= FilterQuality::medium;

    // Device positions once per vertex; each band sets up the triangles that reach its rows.
    // The identity, as most meshes are drawn, maps each point to itself: no call per vertex.
    const bool untransformed = ctm.type() == QTransform::TxNone;
    std::vector<QPointF> device(mesh.positions.size());
    for (std::size_t i = 0; i < device.size(); ++i)
        device[i] = clampPoint(untransformed ? mesh.positions[i] : ctm.map(mesh.positions[i]));
    // And image positions once per vertex, rather than once for each triangle that uses it.
    std::vector<QPointF> imagePoints;
    if (paint.image) {
        const std::vector<QPointF>& local = hasTex ? mesh.texCoords : mesh.positions;
        const bool unmoved = imageFromLocal.type() == QTransform::TxNone;
        imagePoints.resize(mesh.positions.size());
        for (std::size_t i = 0; i < imagePoints.size(); ++i)
            imagePoints[i] = unmoved ? local[i] : imageFromLocal.map(local[i]);
    }
    if (paint.image && !hasColors && paint.image->quality != FilterQuality::none)
        if (const std::optional<OneToOneCover> cover = oneToOneCover(indexTriangles, same, device, imagePoints))
            if (drawCover(*cover, paint, area, sink)) return;
    // Filed here; the triangles look up their own links on the pool.
    const EdgeIndex edgeIndex(indexTriangles, same);

    // The mip levels the sampler needs, from how much each edge shrinks from texture to device.
    int maxLevel = 0;
    if (mipmaps) {
        double shrink = 0;
        for (const auto& t : indexTriangles)
            for (int k = 0; k < 3; ++k) {
                const int i = t[k], j = t[(k + 1) % 3];
                const QPointF a = imagePoints[i], b = imagePoints[j];
                const double dx = device[i].x() - device[j].x(), dy = device[i].y() - device[j].y();
                if (a.x() - b.x() == dx && a.y() - b.y() == dy) {
                    // The same edge on both sides, as everywhere on a one-to-one mesh: the ratio
                    // of the lengths is exactly 1, and only the one length needs working out.
                    const double squared = dx * dx + dy * dy;
                    if (squared > 0.26 || (squared > 0.24 && std::hypot(dx, dy) > 0.5)) shrink = std::max(shrink, 1.0);
                    continue;
                }
                // Only a shrink of 2 or more picks a level: an edge plainly below it (its squared
                // lengths, with room for their rounding) needs no lengths worked out.
                const double ex = a.x() - b.x(), ey = a.y() - b.y(), squared = dx * dx + dy * dy;
                if (squared > 0.26 && ex * ex + ey * ey < 3.99 * squared) continue;
                const double onScreen = std::hypot(dx, dy);
                if (onScreen > 0.5) shrink = std::max(shrink, std::hypot(ex, ey) / onScreen);
            }
        while (maxLevel < 16 && std::isfinite(shrink) && shrink >= double(2 << maxLevel)) ++maxLevel;
    }

    const bool joining = paint.image && !hasColors;

    // Where a vertex's image point is its device point moved by whole texels, that shift.
    std::vector<std::int64_t> vertexShift;
    if (joining && paint.image->quality != FilterQuality::none) {
        vertexShift.resize(device.size());
        for (std::size_t i = 0; i < device.size(); ++i) {
            const QPointF image = clampPoint(imagePoints[i]);
            const double x = image.x() - device[i].x(), y = image.y() - device[i].y();
            const bool whole =
                x == std::floor(x) && y == std::floor(y) && std::abs(x) < 1 << 30 && std::abs(y) < 1 << 30;
            vertexShift[i] = whole ? packShift(int(x), int(y)) : kNotJoinable;
        }
    }

    // A triangle with no outline edge whose corners all show the image one to one with the same
    // shift is only marked in shiftOf at first: it will most likely be joined into a patch,
    // which makes its own rows and span ends of no use.
    const auto defer = [&](SetUpState& state, int index) {
        if (vertexShift.empty() || state.outline[std::size_t(index)] != 0) return false;
        const std::array<int, 3>& t = indexTriangles[index];
        const std::int64_t shift = vertexShift[t[0]];
        if (shift == kNotJoinable || shift != vertexShift[t[1]] || shift != vertexShift[t[2]] ||
            lineOf(device[t[0]], device[t[1]]).at(device[t[2]].x(), device[t[2]].y()) == 0)
            return false;
        state.shiftOf[std::size_t(index)] = shift;
        return true;
    };

    // Sets up triangle index, whose edges on the mesh's outline outline marks, into tri: whether
    // it has rows in area.
    const auto setUp = [&](int index, std::uint8_t outline, Triangle& tri) {
        std::array<int, 3> t = indexTriangles[index];
        std::array<QPointF, 3> d{device[t[0]], device[t[1]], device[t[2]]};
        // Which of the triangle's own edges each edge k is, once the order is made clockwise.
        std::array<int, 3> edgeAt{0, 1, 2};
        if (lineOf(d[0], d[1]).at(d[2].x(), d[2].y()) < 0) {
            std::swap(t[1], t[2]);
            std::swap(d[1], d[2]);
            edgeAt = {2, 1, 0};
        }
        for (int k = 0; k < 3; ++k) tri.edges[k] = edgeOf(d[k], d[(k + 1) % 3], (outline >> edgeAt[k] & 1) != 0);
        const double area2 = tri.edges[0].at(d[2].x(), d[2].y());
        if (!(area2 > 0)) return false;
        const double minX = std::min({d[0].x(), d[1].x(), d[2].x()});
        const double maxX = std::max({d[0].x(), d[1].x(), d[2].x()});
        const double minY = std::min({d[0].y(), d[1].y(), d[2].y()});
        const double maxY = std::max({d[0].y(), d[1].y(), d[2].y()});
        const QRectF bounds(QPointF(minX, minY), QPointF(maxX, maxY));
        // Barycentric weights: vertex k's weight is the edge opposite it over twice the area.
        const Edge* opposite[3] = {&tri.edges[1], &tri.edges[2], &tri.edges[0]};
        auto interpolate = [&](const std::array<double, 3>& values) {
            Linear l;
            for (int k = 0; k < 3; ++k) {
                l.dx += values[k] * opposite[k]->a / area2;
                l.dy += values[k] * opposite[k]->b / area2;
                l.v0 += values[k] * opposite[k]->c / area2;
            }
            return l;
        };
        // The image coordinates, mip level and whole-texel shift over the triangle's bounds.
        const auto mapImage = [&] {
            tri.level = 0;
            if (!paint.image) return;
            std::array<double, 3> us, vs;
            for (int k = 0; k < 3; ++k) {
                const QPointF image = clampPoint(imagePoints[t[k]]);
                us[k] = image.x();
                vs[k] = image.y();
            }
            tri.u = interpolate(us);
            tri.v = interpolate(vs);
            if (mipmaps && maxLevel > 0) {
                const double scale = std::max(std::hypot(tri.u.dx, tri.v.dx), std::hypot(tri.u.dy, tri.v.dy));
                while (tri.level < maxLevel && scale >= double(2 << tri.level)) ++tri.level;
            }
            tri.shifted = false;
            if (tri.level == 0 && paint.image->quality != FilterQuality::none && std::abs(tri.u.v0) < 1 << 30 &&
                std::abs(tri.v.v0) < 1 << 30) {
                // Within 2^-20 of a whole-texel shift at every pixel centre of the bounds, the
                // 16.16 coordinates the sampler would round to are exactly that shift; the
                // rounding of the evaluation itself stays far below (coordinates are < 2^25).
                tri.shiftX = int(std::lround(tri.u.v0));
                tri.shiftY = int(std::lround(tri.v.v0));
                const double farX = std::max(std::abs(tri.left + 0.5), std::abs(tri.right - 0.5));
                const double farY = std::max(std::abs(tri.top + 0.5), std::abs(tri.bottom - 0.5));
                const double offU =
                    std::abs(tri.u.dx - 1) * farX + std::abs(tri.u.dy) * farY + std::abs(tri.u.v0 - tri.shiftX);
                const double offV =
                    std::abs(tri.v.dx) * farX + std::abs(tri.v.dy - 1) * farY + std::abs(tri.v.v0 - tri.shiftY);
                tri.shifted = offU < 0x1p-20 && offV < 0x1p-20;
            }
        };
        if (!placeShape(tri, tri.edges.data(), 3, bounds, area)) return false;
        mapImage();
        if (hasColors) {
            std::array<std::array<double, 4>, 3> c;
            for (int k = 0; k < 3; ++k) c[k] = premultiplied(mesh.colors[t[k]]);
            for (int ch = 0; ch < 4; ++ch) tri.color[ch] = interpolate({c[0][ch], c[1][ch], c[2][ch]});
        }
        return trimEmptyRows(tri);
    };
    // Set up on the stack and stored only when it has rows: most of a one-to-one grid is
    // joined, and its triangles' room in the store is then never touched.
    const auto setUpInto = [&](SetUpState& state, ShapeStore& store, int i) {
        const auto at = std::size_t(i);
        Triangle tri;
        if (!setUp(i, state.outline[at], tri)) return;
        if (joining && tri.shifted && !tri.anyOutline) state.shiftOf[at] = packShift(tri.shiftX, tri.shiftY);
        tri.order = i;
        store.fresh(at) = tri;
        state.placed[at] = {tri.top, tri.bottom, tri.left, tri.right, i};
    };
    const auto setUpLeftOut = [&](SetUpState& state, ShapeStore& store, int begin, int end) {
        for (int i = begin; i < end; ++i)
            if (state.deferred[std::size_t(i)] && !state.joined[std::size_t(i)]) setUpInto(state, store, i);
    };
    const int n = int(indexTriangles.size());
    // The triangles of [begin, end): their links, then the quick test and the full set-up of those
    // it does not defer.
    const auto setUpRange = [&](SetUpState& state, ShapeStore& store, int begin, int end) {
        state.clear(begin, end);
        for (int i = begin; i < end; ++i) {
            const auto at = std::size_t(i);
            edgeIndex.link(at, state.outline[at], state.neighbour[at]);
        }
        for (int i = begin; i < end; ++i) {
            if (joining && defer(state, i))
                state.deferred[std::size_t(i)] = 1;
            else
                setUpInto(state, store, i);
        }
    };
    // Which triangles end up in a patch changes no pixel, so each part of the mesh joins its own.
    const JoinInput joinInput{indexTriangles, same, device, area};
    const auto joinPart = [&](SetUpState& state, ShapeStore& store, int begin, int end, PatchRun& found) {
        joinRun(joinInput, begin, end, state, found);
        setUpLeftOut(state, store, begin, end);
    };

    std::optional<Sampler> sampler;
    if (paint.image) sampler.emplace(*paint.image, maxLevel);
    const std::uint32_t alpha = std::uint32_t(std::lround(std::clamp(paint.alpha, 0.0f, 1.0f) * 255));
    const std::int64_t cost = std::max<std::int64_t>(1, std::int64_t(area.width()) * 8);

    // Draws the rows [begin, end) of area within the columns [columns.first, columns.second); with
    // claims, only the rows it takes from the top of band there, a few at a time, as long as it can.
    const auto drawBand = [&](int begin, int end, const BandShapes& shapes, std::pair<int, int> columns,
                              RowClaims* claims = nullptr, int band = 0) {
        const int bandTop = area.top() + begin, bandBottom = area.top() + end;
        const auto [columnLeft, columnRight] = columns;
        std::vector<u8> rgba(std::size_t(area.width()) * 4), cover(std::size_t(area.width()));
        // Runs of fully covered pixels that follow each other on a row are handed on together:
        // a mesh's spans are short, and each hand-off costs more than a few pixels.
        // Where the image's own texels are the pixels, the run points at them instead of copying.
        int runStart = 0, runEnd = 0;
        const u8* runTexels = nullptr;
        const auto flush = [&](int y) {
            if (runEnd > runStart)
                sink(y, runStart, runEnd - runStart,
                     runTexels ? runTexels : rgba.data() + std::int64_t(runStart - area.left()) * 4, nullptr);
            runStart = runEnd = 0;
            runTexels = nullptr;
        };
        const bool texelsAsTheyAre = sampler && !hasColors && alpha == 255;
        // Shades the pixels [first, last) of the span of one triangle on row y that starts at
        // origin into the row buffer at their place.
        const auto shadeSpan = [&](const Triangle& tri, int y, int origin, int first, int last) {
            const int n = last - first;
            const double py = y + 0.5, px = first + 0.5;
            // The anti-aliased coverage along the outline, or null where it is full.
            const u8* coverage = nullptr;
            // An edge's coverage only grows or only shrinks along the row (each step of its
            // evaluation rounds the same way round), so full at both ends is full throughout.
            const auto fullAlongSpan = [&] {
                for (const Edge& e : tri.edges)
                    if (e.outline && (std::clamp(e.at(px, py) * e.invLength + 0.5, 0.0, 1.0) != 1.0 ||
                                      std::clamp(e.at(px + (n - 1), py) * e.invLength + 0.5, 0.0, 1.0) != 1.0))
                        return false;
                return true;
            };
            if (tri.anyOutline && !fullAlongSpan()) {
                bool partial = false;
                for (int i = 0; i < n; ++i) {
                    double f = 1;
                    for (const Edge& e : tri.edges)
                        if (e.outline) f *= std::clamp(e.at(px + i, py) * e.invLength + 0.5, 0.0, 1.0);
                    cover[i] = u8(f * 255 + 0.5);
                    partial |= cover[i] != 255;
                }
                if (partial) coverage = cover.data();
            }
            const u8* texels = tri.shifted ? sampler->texelsAt(first + tri.shiftX, y + tri.shiftY, n) : nullptr;
            if (texels && texelsAsTheyAre && !coverage) {
                if (runTexels && first == runEnd && texels == runTexels + std::int64_t(runEnd - runStart) * 4) {
                    runEnd = last;
                } else {
                    flush(y);
                    runStart = first;
                    runEnd = last;
                    runTexels = texels;
                }
                return;
            }
            // A run still waiting in the row buffer goes out before an overlapping span overwrites it.
            if (!runTexels && first < runEnd && last > runStart) flush(y);
            u8* pixels = rgba.data() + std::int64_t(first - area.left()) * 4;
            if (sampler) {
                if (texels)
                    std::memcpy(pixels, texels, std::size_t(n) * 4);
                else
                    sampler->sampleRow(tri.u.at(origin + 0.5, py), tri.v.at(origin + 0.5, py), tri.u.dx, tri.v.dx,
                                       tri.level, n, pixels, first - origin);
            } else {
                for (int i = 0; i < n; ++i) std::memcpy(pixels + i * 4, &paint.color, 4);
            }
            if (hasColors) {
                for (int i = 0; i < n; ++i) {
                    u8* p = pixels + i * 4;
                    for (int ch = 0; ch < 4; ++ch) {
                        const double v = std::clamp(tri.color[ch].at(px + i, py), 0.0, 255.0);
                        const std::uint32_t vc = std::uint32_t(v + 0.5);
                        p[ch] = sampler ? mulDiv255(p[ch], vc) : u8(vc);
                    }
                    for (int ch = 0; ch < 3; ++ch) p[ch] = std::min(p[ch], p[3]);
                }
            }
            if (alpha != 255)
                for (int i = 0; i < n * 4; ++i) pixels[i] = mulDiv255(pixels[i], alpha);
            if (coverage) {
                flush(y);
                sink(y, first, n, pixels, coverage);
            } else if (first == runEnd && runEnd > runStart && !runTexels) {
                runEnd = last;
            } else {
                flush(y);
                runStart = first;
                runEnd = last;
            }
        };
        // Row by row, left to right: images are read and written in the order they lie in memory.
        // Kept per thread: fresh blocks this large come from the system, page faults and all.
        thread_local std::vector<const Triangle*> keptMine;
        thread_local std::vector<Key> keptKeys;
        std::vector<const Triangle*>& mine = keptMine;
        std::vector<Key>& keys = keptKeys;
        mine.clear();
        keys.clear();
        for (const Key& key : shapes.keys)
            if (key.top < bandBottom && key.bottom > bandTop && key.left < columnRight && key.right > columnLeft)
                keys.push_back(key);
        // In the order the rows meet them.
        std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
            return a.top != b.top ? a.top < b.top : a.left != b.left ? a.left < b.left : a.order < b.order;
        });
        for (const Key& key : keys) mine.push_back(&shapes.store[std::size_t(key.order)]);
        const auto byLeft = [](const Triangle* a, const Triangle* b) {
            return a->left != b->left ? a->left < b->left : a->order < b->order;
        };
        struct Span {
            int first, last;
            const Triangle* tri;
        };
        std::vector<const Triangle*> active;
        std::vector<Span> spans, exploded;
        // The triangles of the patches this band has had to take apart, set up on first need.
        std::map<const Triangle*, std::vector<Triangle>> takenApart;
        const auto membersOf = [&](const Triangle& patch) -> const std::vector<Triangle>& {
            auto [at, fresh] = takenApart.try_emplace(&patch);
            if (fresh)
                for (int k = 0; k < patch.memberCount; ++k) {
                    const int index = shapes.members[std::size_t(patch.firstMember + k)];
                    Triangle member;
                    if (!setUp(index, shapes.state.outline[std::size_t(index)], member)) continue;
                    member.order = index;
                    at->second.push_back(member);
                }
            return at->second;
        };
        std::size_t next = 0;
        int taken = claims ? bandTop : bandBottom;
        for (int y = bandTop; y < bandBottom; ++y) {
            if (y == taken) {
                // Others take rows from the bottom only, so those from the top follow on.
                const std::optional<RowClaims::Rows> more = claims->takeFromTop(band, kRowsTakenAtOnce);
                if (!more) break;
                taken = area.top() + more->end;
            }
            // Still in order after the finished ones leave; the newcomers are sorted and merged in.
            std::erase_if(active, [y](const Triangle* t) { return t->bottom <= y; });
            const std::ptrdiff_t kept = std::ptrdiff_t(active.size());
            for (; next < mine.size() && mine[next]->top <= y; ++next)
                if (mine[next]->bottom > y) active.push_back(mine[next]);
            if (std::ptrdiff_t(active.size()) > kept) {
                std::sort(active.begin() + kept, active.end(), byLeft);
                std::inplace_merge(active.begin(), active.begin() + kept, active.end(), byLeft);
            }
            spans.resize(active.size());
            std::size_t count = 0;
            bool ordered = true;
            for (const Triangle* shape : active) {
                auto [first, last] = spanOf(*shape, y);
                first = std::max(first, area.left());
                last = std::min(last, area.right() + 1);
                if (last <= first) continue;
                ordered &= count == 0 || spans[count - 1].first < first;
                spans[count++] = {first, last, shape};
            }
            // Spans that do not overlap touch each pixel once, so left to right gives the same
            // picture and lets neighbouring spans reach the sink as one run; where they overlap,
            // the order by the triangles' left sides holds. Sorted by insertion: the two halves
            // of a cell share their left side, so the spans are nearly in order already.
            const auto byFirst = [](const Span& a, const Span& b) { return a.first < b.first; };
            if (!ordered) {
                std::size_t moves = 0;
                for (std::size_t i = 1; i < count && moves <= 4 * count; ++i)
                    for (std::size_t j = i; j > 0 && byFirst(spans[j], spans[j - 1]); --j, ++moves)
                        std::swap(spans[j], spans[j - 1]);
                if (moves > 4 * count) std::sort(spans.begin(), spans.begin() + count, byFirst);
            }
            bool disjoint = true;
            for (std::size_t i = 1; i < count && disjoint; ++i) disjoint = spans[i - 1].last <= spans[i].first;
            if (!disjoint && std::any_of(spans.begin(), spans.begin() + count,
                                         [](const Span& span) { return span.tri->memberCount > 0; })) {
                // Where a patch overlaps another shape, its own triangles take their places in
                // the order by left sides, as if they had never been joined.
                std::size_t kept = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    if (spans[i].tri->memberCount == 0) {
                        spans[kept++] = spans[i];
                        continue;
                    }
                    for (const Triangle& member : membersOf(*spans[i].tri)) {
                        if (member.top > y || member.bottom <= y) continue;
                        auto [first, last] = spanOf(member, y);
                        first = std::max(first, area.left());
                        last = std::min(last, area.right() + 1);
                        if (last <= first) continue;
                        exploded.push_back({first, last, &member});
                    }
                }
                spans.resize(kept);
                spans.insert(spans.end(), exploded.begin(), exploded.end());
                exploded.clear();
                count = spans.size();
                std::sort(spans.begin(), spans.end(),
                          [&](const Span& a, const Span& b) { return byLeft(a.tri, b.tri); });
            } else if (!disjoint && !ordered)
                std::sort(spans.begin(), spans.begin() + count,
                          [&](const Span& a, const Span& b) { return byLeft(a.tri, b.tri); });
            // Each pixel is shaded as its whole span (within area) shades it.
            for (std::size_t i = 0; i < count; ++i) {
                const int first = std::max(spans[i].first, columnLeft), last = std::min(spans[i].last, columnRight);
                if (first < last) shadeSpan(*spans[i].tri, y, spans[i].first, first, last);
            }
            flush(y);
        }
    };
    SetUpState state(indexTriangles.size());
    const bool joinInRuns = joining && runsFit(joinInput);
    if (joining && !joinInRuns) {
        // The triangles set up on the pool, joined on this thread, the ones left out of every
        // patch set up on the pool, then drawn in bands.
        ShapeStore store(indexTriangles.size() + indexTriangles.size() / 2);
        store.resize(indexTriangles.size());
        forEachBand(n, 64, [&](int begin, int end) { setUpRange(state, store, begin, end); });
        std::vector<PatchRun> found(1);
        joinRun(joinInput, 0, n, state, found.front());
        forEachBand(n, 64, [&](int begin, int end) { setUpLeftOut(state, store, begin, end); });
        std::vector<int> members;
        std::vector<Key> keys(state.placed.get(), state.placed.get() + n);
        keepPatches(found, store, keys, members);
        std::erase_if(keys, [](const Key& key) { return key.top >= key.bottom; });
        const BandShapes shapes{keys, store, members, state};
        forEachBand(
            area.height(), cost, [&](int begin, int end) { drawBand(begin, end, shapes, columnOf(area, 0, 1)); },
            kUnevenBandsPerThread);
        return;
    }
    // One hand-off to the pool: runs of triangles are set up (and joined), and the bands of rows
    // then draw what the runs have set up, each band waiting for all runs.
    const int runs = (n + kRunLength - 1) / kRunLength;
    // Each run's patches have room after the triangles, and their members in the list at the
    // run's own place: a patch holds at least two of its run's triangles.
    constexpr int kPatchesPerRun = kRunLength / 2;
    ShapeStore store(std::size_t(n) + std::size_t(runs) * kPatchesPerRun);
    store.resize(std::size_t(n) + std::size_t(runs) * kPatchesPerRun);
    std::vector<int> members(static_cast<std::size_t>(n));
    std::vector<int> patchCount(std::size_t(runs), 0);
    // The rows each run's shapes reach, [top, bottom).
    std::vector<std::pair<int, int>> runRows(std::size_t(runs), {0, 0});
    const auto patchSlot = [&](int run, int k) { return n + run * kPatchesPerRun + k; };
    // Once all of a run's triangles are set up: its patches, and the rows its shapes reach.
    const auto finishRun = [&](int run) {
        const int begin = run * kRunLength, end = std::min(n, begin + kRunLength);
        PatchRun found;
        if (joinInRuns) joinPart(state, store, begin, end, found);
        for (std::size_t k = 0; k < found.patches.size(); ++k) {
            Triangle& patch = store.fresh(std::size_t(patchSlot(run, int(k))));
            patch = found.patches[k];
            patch.firstMember += begin;
        }
        std::copy(found.members.begin(), found.members.end(), members.begin() + begin);
        patchCount[std::size_t(run)] = int(found.patches.size());
        int top = std::numeric_limits<int>::max(), bottom = std::numeric_limits<int>::min();
        const auto widen = [&](int shapeTop, int shapeBottom) {
            if (shapeTop >= shapeBottom) return;
            top = std::min(top, shapeTop);
            bottom = std::max(bottom, shapeBottom);
        };
        for (int i = begin; i < end; ++i) widen(state.placed[std::size_t(i)].top, state.placed[std::size_t(i)].bottom);
        for (const Triangle& patch : found.patches) widen(patch.top, patch.bottom);
        if (top < bottom) runRows[std::size_t(run)] = {top, bottom};
    };
    // The rows each run's shapes can reach at most, known before they are set up: those of its
    // triangles' corners, a row further each way, as the shapes' bounds are.
    std::vector<std::pair<int, int>> runReach(static_cast<std::size_t>(runs));
    for (int run = 0; run < runs; ++run) {
        double top = kCoordinateLimit, bottom = -kCoordinateLimit;
        for (int i = run * kRunLength, end = std::min(n, i + kRunLength); i < end; ++i)
            for (const int v : indexTriangles[std::size_t(i)]) {
                top = std::min(top, device[std::size_t(v)].y());
                bottom = std::max(bottom, device[std::size_t(v)].y());
            }
        runReach[std::size_t(run)] = {int(std::floor(top)) - 1, int(std::ceil(bottom)) + 1};
    }
    const auto runMayReach = [&](int run, int top, int bottom) {
        const auto [reachTop, reachBottom] = runReach[std::size_t(run)];
        return reachTop < bottom && reachBottom > top;
    };
    // The shapes that reach the rows [top, bottom), once the runs that may reach them are done.
    const auto keysOf = [&](int top, int bottom) {
        std::vector<Key> keys;
        const auto reaches = [&](const Key& key) {
            return key.top < bottom && key.bottom > top && key.top < key.bottom;
        };
        for (int run = 0; run < runs; ++run) {
            if (!runMayReach(run, top, bottom)) continue;
            const auto [runTop, runBottom] = runRows[std::size_t(run)];
            if (runTop >= bottom || runBottom <= top) continue;
            for (int i = run * kRunLength, end = std::min(n, i + kRunLength); i < end; ++i)
                if (reaches(state.placed[std::size_t(i)])) keys.push_back(state.placed[std::size_t(i)]);
            for (int k = 0; k < patchCount[std::size_t(run)]; ++k) {
                const Triangle& patch = store[std::size_t(patchSlot(run, k))];
                const Key key{patch.top, patch.bottom, patch.left, patch.right, patchSlot(run, k)};
                if (reaches(key)) keys.push_back(key);
            }
        }
        return keys;
    };
    const int rows = area.height();
    const int bands = bandCount(rows, cost, kUnevenBandsPerThread);
    // As many pieces as bands of whole rows would make, so that the pool still hands them out
    // one at a time (in runs of several, the runs' set-up would fall to one thread).
    const int columns = std::max(1, std::min(bands, (area.width() + kColumnWidth / 2) / kColumnWidth));
    const int tall = std::max(1, bands / columns);
    if (bands <= 1) {
        setUpRange(state, store, 0, n);
        for (int run = 0; run < runs; ++run) finishRun(run);
        const std::vector<Key> keys = keysOf(area.top(), area.top() + rows);
        drawBand(0, rows, BandShapes{keys, store, members, state}, columnOf(area, 0, 1));
        return;
    }
    // The triangles are set up in short pieces, spread over the pool's threads, and whoever sets
    // up the last piece of a run finishes the run: one thread setting up a whole run left the
    // bands waiting for it.
    const int pieces = (n + kSetUpPiece - 1) / kSetUpPiece;
    // How far each run is: the pieces of it still to set up, and whether it is finished.
    struct RunProgress {
        std::atomic<int> piecesLeft{0};
        std::atomic<bool> done{false};
    };
    std::vector<RunProgress> progress(static_cast<std::size_t>(runs));
    for (int run = 0; run < runs; ++run)
        progress[std::size_t(run)].piecesLeft =
            (std::min(n, (run + 1) * kRunLength) - run * kRunLength + kSetUpPiece - 1) / kSetUpPiece;
    // A band sleeps until the runs that may reach its rows are done rather than spin: on a busy
    // machine a spinning band holds a core a run needs.
    const auto awaitRuns = [&](int top, int bottom) {
        for (int run = 0; run < runs; ++run)
            if (runMayReach(run, top, bottom))
                while (!progress[std::size_t(run)].done.load(std::memory_order_acquire))
                    progress[std::size_t(run)].done.wait(false, std::memory_order_acquire);
    };
    // A run that fails still counts as done, and the bands then draw nothing; the first
    // exception is thrown here afterwards.
    std::atomic<bool> abandoned{false};
    std::mutex errorMutex;
    std::exception_ptr error;
    const auto keepError = [&] {
        const std::lock_guard lock(errorMutex);
        if (!error) error = std::current_exception();
        abandoned = true;
    };
    const int bandTotal = columns * tall;
    RowClaims claims(bandTotal);
    for (int band = 0; band < bandTotal; ++band) {
        const auto [begin, end] = bandRows(rows, band % tall, tall);
        claims.assign(band, begin, end);
    }
    std::atomic<int> bandsBegun{0};
    // The pool hands out indices in order, so every piece is taken before any band waits for it.
    WorkerPool::shared().parallelFor(pieces + bandTotal, [&](int index) {
        if (index < pieces) {
            const int run = index * kSetUpPiece / kRunLength;
            try {
                setUpRange(state, store, index * kSetUpPiece, std::min(n, (index + 1) * kSetUpPiece));
            } catch (...) {
                keepError();
            }
            if (progress[std::size_t(run)].piecesLeft.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
            try {
                if (!abandoned) finishRun(run);
            } catch (...) {
                keepError();
            }
            progress[std::size_t(run)].done.store(true, std::memory_order_release);
            progress[std::size_t(run)].done.notify_all();
            return;
        }
        const int band = index - pieces;
        bandsBegun.fetch_add(1);
        // The band's own rows, then, once every band has begun, a share of what the others have left.
        const auto draw = [&](const RowClaims::Rows& taken, RowClaims* fromTop) {
            awaitRuns(area.top() + taken.begin, area.top() + taken.end);
            if (abandoned) return;
            const std::vector<Key> keys = keysOf(area.top() + taken.begin, area.top() + taken.end);
            drawBand(taken.begin, taken.end, BandShapes{keys, store, members, state},
                     columnOf(area, taken.band / tall, columns), fromTop, taken.band);
        };
        try {
            const auto [begin, end] = bandRows(rows, band % tall, tall);
            if (begin < end && !abandoned) draw({band, begin, end}, &claims);
            if (bandsBegun.load() < bandTotal) return;
            while (!abandoned) {
                const std::optional<RowClaims::Rows> taken = claims.takeHalfOfMost(kRowsWorthTaking);
                if (!taken) break;
                draw(*taken, nullptr);
            }
        } catch (...) {
            keepError();
        }
    });
    if (error) std::rethrow_exception(error);
}

}  // namespace vd::kernels
