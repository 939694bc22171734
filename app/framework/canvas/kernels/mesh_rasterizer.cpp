#include "framework/canvas/kernels/mesh_rasterizer.h"

#include "framework/canvas/kernels/backdrop_filter.h"
#include "framework/canvas/kernels/band_runner.h"
#include "framework/canvas/kernels/image_allocation.h"
#include "framework/canvas/kernels/pixel_math.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace vd::kernels {

namespace {

using u8 = std::uint8_t;

// Coordinates beyond this are off every image; clamping keeps the edge arithmetic finite.
constexpr double kCoordinateLimit = 1 << 24;

struct Edge {
    // E(p) = a·x + b·y + c, positive inside. The same edge walked the other way gives exactly
    // the negated coefficients, so two triangles that share it split its pixels exactly.
    double a = 0, b = 0, c = 0;
    bool outline = false;  // on the mesh's outline: anti-aliased
    double invLength = 0;
    bool owns = false;  // pixels exactly on the edge belong to this side

    double at(double x, double y) const { return a * x + b * y + c; }
};

Edge edgeOf(QPointF from, QPointF to) {
    Edge e;
    e.a = from.y() - to.y();
    e.b = to.x() - from.x();
    e.c = from.x() * to.y() - to.x() * from.y();
    e.owns = e.a > 0 || (e.a == 0 && e.b > 0);
    const double length = std::hypot(e.a, e.b);
    e.invLength = length > 0 ? 1 / length : 0;
    return e;
}

// A quantity that varies linearly over the device plane: v(x, y) = dx·x + dy·y + v0.
struct Linear {
    double dx = 0, dy = 0, v0 = 0;
    double at(double x, double y) const { return dx * x + dy * y + v0; }
};

struct Triangle {
    std::array<Edge, 3> edges;
    int top = 0, bottom = 0, left = 0, right = 0;  // device pixel bounds, inclusive-exclusive
    Linear u, v;                                   // image pixel coordinates at mip level 0
    std::array<Linear, 4> color;                   // premultiplied RGBA 0..255, when the mesh has colours
    int level = 0;                                 // mip level to sample
};

// Key of an undirected edge by the positions of its ends, so that meshes without shared
// indices still find their interior edges.
struct EdgeKey {
    std::array<std::uint64_t, 4> bits;
    bool operator==(const EdgeKey&) const = default;
};

struct EdgeKeyHash {
    std::size_t operator()(const EdgeKey& k) const {
        std::size_t h = 1469598103934665603ull;
        for (const std::uint64_t b : k.bits) h = (h ^ b) * 1099511628211ull;
        return h;
    }
};

EdgeKey keyOf(QPointF p, QPointF q) {
    auto bitsOf = [](double v) { return std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v); };
    if (std::pair(p.x(), p.y()) > std::pair(q.x(), q.y())) std::swap(p, q);
    return EdgeKey{{bitsOf(p.x()), bitsOf(p.y()), bitsOf(q.x()), bitsOf(q.y())}};
}

std::vector<std::array<int, 3>> trianglesOf(const TriangleMesh& mesh) {
    std::vector<std::array<int, 3>> out;
    const int n = int(mesh.positions.size());
    if (mesh.indices.empty()) {
        for (int i = 0; i + 2 < n; i += 3) out.push_back({i, i + 1, i + 2});
        return out;
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::array<int, 3> t{mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
        if (t[0] < n && t[1] < n && t[2] < n) out.push_back(t);
    }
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

class Sampler {
  public:
    Sampler(const ShaderData& data, int levels) : _data(data) {
        _levels.push_back(data.image);
        for (int i = 1; i <= levels && _levels.back().width() > 1 && _levels.back().height() > 1; ++i)
            _levels.push_back(shrinkByBox(_levels.back(), 2));
        for (const QImage& level : _levels)
            _scales.push_back(
                {double(level.width()) / data.image.width(), double(level.height()) / data.image.height()});
    }

    int levelCount() const { return int(_levels.size()); }

    // Premultiplied RGBA at image coordinates (u, v) of level 0, sampled on level.
    void sample(double u, double v, int level, u8* out) const {
        level = std::min(level, int(_levels.size()) - 1);
        const QImage& image = _levels[level];
        const double su = u * _scales[level][0], sv = v * _scales[level][1];
        if (_data.quality == FilterQuality::none) {
            const u8* p = texel(image, int(std::floor(su)), int(std::floor(sv)));
            if (p)
                std::memcpy(out, p, 4);
            else
                std::memset(out, 0, 4);
            return;
        }
        const double fu = su - 0.5, fv = sv - 0.5;
        const double x0f = std::floor(fu), y0f = std::floor(fv);
        const int x0 = int(x0f), y0 = int(y0f);
        // Weights in 1/256 and two truncating steps, as QPainter filters: meshes and images
        // drawn side by side agree.
        const int tx = int((fu - x0f) * 256), ty = int((fv - y0f) * 256);
        const u8* p00 = texel(image, x0, y0);
        const u8* p10 = texel(image, x0 + 1, y0);
        const u8* p01 = texel(image, x0, y0 + 1);
        const u8* p11 = texel(image, x0 + 1, y0 + 1);
        for (int c = 0; c < 4; ++c) {
            const int top = ((p00 ? p00[c] : 0) * (256 - tx) + (p10 ? p10[c] : 0) * tx) >> 8;
            const int bottom = ((p01 ? p01[c] : 0) * (256 - tx) + (p11 ? p11[c] : 0) * tx) >> 8;
            out[c] = u8((top * (256 - ty) + bottom * ty) >> 8);
        }
    }

  private:
    const u8* texel(const QImage& image, int x, int y) const {
        const int tx = tileIndex(x, image.width(), _data.tileX);
        const int ty = tileIndex(y, image.height(), _data.tileY);
        if (tx < 0 || ty < 0) return nullptr;
        return image.constScanLine(ty) + tx * 4;
    }

    const ShaderData& _data;
    std::vector<QImage> _levels;
    std::vector<std::array<double, 2>> _scales;
};

}  // namespace

QRect meshDeviceBounds(const TriangleMesh& mesh, const QTransform& ctm) {
    double left = kCoordinateLimit, top = kCoordinateLimit, right = -kCoordinateLimit, bottom = -kCoordinateLimit;
    bool any = false;
    for (const auto& t : trianglesOf(mesh))
        for (const int i : t) {
            const QPointF p = clampPoint(ctm.map(mesh.positions[i]));
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
            any = true;
        }
    if (!any) return {};
    // One pixel more for the anti-aliased outline.
    return QRect(QPoint(int(std::floor(left)) - 1, int(std::floor(top)) - 1),
                 QPoint(int(std::ceil(right)), int(std::ceil(bottom))));
}

MeshRaster rasterizeMesh(const TriangleMesh& mesh, const QTransform& ctm, const MeshPaint& paint, const QRect& area) {
    if (area.isEmpty()) return {};
    if (std::int64_t(area.width()) * area.height() > kMaxImagePixels)
        throw std::runtime_error("Canvas: mesh area too large");
    const bool hasTex = !mesh.texCoords.empty();
    const bool hasColors = !mesh.colors.empty();
    const std::vector<std::array<int, 3>> indexTriangles = trianglesOf(mesh);

    std::unordered_map<EdgeKey, int, EdgeKeyHash> edgeUse;
    edgeUse.reserve(indexTriangles.size() * 2);
    for (const auto& t : indexTriangles)
        for (int k = 0; k < 3; ++k) ++edgeUse[keyOf(mesh.positions[t[k]], mesh.positions[t[(k + 1) % 3]])];

    QTransform imageFromLocal;
    if (paint.image) imageFromLocal = paint.image->matrix.inverted();
    const bool mipmaps = paint.image && paint.image->quality >= FilterQuality::medium;

    std::vector<Triangle> triangles;
    triangles.reserve(indexTriangles.size());
    int maxLevel = 0;
    for (auto t : indexTriangles) {
        std::array<QPointF, 3> d;
        for (int k = 0; k < 3; ++k) d[k] = clampPoint(ctm.map(mesh.positions[t[k]]));
        Triangle tri;
        if (edgeOf(d[0], d[1]).at(d[2].x(), d[2].y()) < 0) {
            std::swap(t[1], t[2]);
            std::swap(d[1], d[2]);
        }
        for (int k = 0; k < 3; ++k) {
            tri.edges[k] = edgeOf(d[k], d[(k + 1) % 3]);
            tri.edges[k].outline = edgeUse[keyOf(mesh.positions[t[k]], mesh.positions[t[(k + 1) % 3]])] == 1;
        }
        const double area2 = tri.edges[0].at(d[2].x(), d[2].y());
        if (!(area2 > 0)) continue;
        const double minX = std::min({d[0].x(), d[1].x(), d[2].x()}), maxX = std::max({d[0].x(), d[1].x(), d[2].x()});
        const double minY = std::min({d[0].y(), d[1].y(), d[2].y()}), maxY = std::max({d[0].y(), d[1].y(), d[2].y()});
        tri.left = std::max(area.left(), int(std::floor(minX)) - 1);
        tri.right = std::min(area.right() + 1, int(std::ceil(maxX)) + 1);
        tri.top = std::max(area.top(), int(std::floor(minY)) - 1);
        tri.bottom = std::min(area.bottom() + 1, int(std::ceil(maxY)) + 1);
        if (tri.left >= tri.right || tri.top >= tri.bottom) continue;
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
        if (paint.image) {
            std::array<double, 3> us, vs;
            for (int k = 0; k < 3; ++k) {
                const QPointF local = hasTex ? mesh.texCoords[t[k]] : mesh.positions[t[k]];
                const QPointF image = clampPoint(imageFromLocal.map(local));
                us[k] = image.x();
                vs[k] = image.y();
            }
            tri.u = interpolate(us);
            tri.v = interpolate(vs);
            if (mipmaps) {
                const double scale = std::max(std::hypot(tri.u.dx, tri.v.dx), std::hypot(tri.u.dy, tri.v.dy));
                while (tri.level < 16 && scale >= double(2 << tri.level)) ++tri.level;
                maxLevel = std::max(maxLevel, tri.level);
            }
        }
        if (hasColors) {
            std::array<std::array<double, 4>, 3> c;
            for (int k = 0; k < 3; ++k) c[k] = premultiplied(mesh.colors[t[k]]);
            for (int ch = 0; ch < 4; ++ch) tri.color[ch] = interpolate({c[0][ch], c[1][ch], c[2][ch]});
        }
        triangles.push_back(tri);
    }

    MeshRaster out;
    out.area = area;
    out.colors = allocateImage(area.size(), QImage::Format_RGBA8888_Premultiplied);
    out.coverage = allocateImage(area.size(), QImage::Format_Alpha8);
    out.coverage.fill(0);
    std::optional<Sampler> sampler;
    if (paint.image) sampler.emplace(*paint.image, maxLevel);
    const std::uint32_t alpha = std::uint32_t(std::lround(std::clamp(paint.alpha, 0.0f, 1.0f) * 255));
    u8* colorBits = out.colors.bits();
    u8* coverageBits = out.coverage.bits();
    const std::int64_t colorStride = out.colors.bytesPerLine(), coverageStride = out.coverage.bytesPerLine();
    const std::int64_t pixels = std::max<std::int64_t>(1, std::int64_t(triangles.size()) > 0 ? area.width() : 0);

    forEachBand(area.height(), pixels * 4, [&](int begin, int end) {
        const int bandTop = area.top() + begin, bandBottom = area.top() + end;
        for (const Triangle& tri : triangles) {
            const int y0 = std::max(tri.top, bandTop), y1 = std::min(tri.bottom, bandBottom);
            for (int y = y0; y < y1; ++y) {
                const double py = y + 0.5;
                u8* colorRow = colorBits + (y - area.top()) * colorStride;
                u8* coverageRow = coverageBits + (y - area.top()) * coverageStride;
                for (int x = tri.left; x < tri.right; ++x) {
                    const double px = x + 0.5;
                    double cover = 1;
                    bool inside = true;
                    for (const Edge& e : tri.edges) {
                        const double value = e.at(px, py);
                        if (e.outline) {
                            const double f = std::min(1.0, value * e.invLength + 0.5);
                            if (f <= 0) {
                                inside = false;
                                break;
                            }
                            cover *= f;
                        } else if (value < 0 || (value == 0 && !e.owns)) {
                            inside = false;
                            break;
                        }
                    }
                    if (!inside) continue;
                    const std::uint32_t c8 = std::uint32_t(cover * 255 + 0.5);
                    if (c8 == 0) continue;
                    u8 rgba[4];
                    if (sampler) {
                        sampler->sample(tri.u.at(px, py), tri.v.at(px, py), tri.level, rgba);
                    } else {
                        std::memcpy(rgba, &paint.color, 4);
                    }
                    if (hasColors) {
                        for (int ch = 0; ch < 4; ++ch) {
                            const double v = std::clamp(tri.color[ch].at(px, py), 0.0, 255.0);
                            const std::uint32_t vc = std::uint32_t(v + 0.5);
                            rgba[ch] = sampler ? mulDiv255(rgba[ch], vc) : u8(vc);
                        }
                        for (int ch = 0; ch < 3; ++ch) rgba[ch] = std::min(rgba[ch], rgba[3]);
                    }
                    if (alpha != 255)
                        for (int ch = 0; ch < 4; ++ch) rgba[ch] = mulDiv255(rgba[ch], alpha);
                    const int i = x - area.left();
                    const std::uint32_t had = coverageRow[i];
                    if (c8 > had) std::memcpy(colorRow + i * 4, rgba, 4);
                    coverageRow[i] = u8(std::min<std::uint32_t>(255, had + c8));
                }
            }
        }
    });
    return out;
}

}  // namespace vd::kernels
