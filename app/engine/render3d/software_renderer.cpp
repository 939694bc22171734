/*
 * Draws a scene's triangles into a colour and a depth buffer that cover one band of rows.
 * rasterize builds a Rasterizer, whose constructor fixes light, camera matrix and buffers; run
 * then walks the meshes. For each mesh drawMesh settles the shading constants, drawTriangle
 * projects the corners and tests pixels, and shade, with fullShade for the full lighting, writes
 * the winners. The projected corners and the sampling arrays are members overwritten from triangle
 * to triangle and pixel to pixel, so one Rasterizer serves one thread.
 */
#include "engine/render3d/software_renderer.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace vd {

// Copies the mesh pointers, not the geometry, and unpacks each packed colour to 0..1 channels,
// dropping the alpha byte: 0xFF8000 gives r 1, g 128/255 (about 0.502) and b 0.
RenderScene RenderScene::fromScene(const Scene3D& scene) {
    RenderScene out;
    out.meshes = scene.meshes;
    for (const Material3D& m : scene.materials)
        out.materials.push_back(RenderMaterial{m.metallic, m.roughness, ((m.argb >> 16) & 0xFF) / 255.0,
                                               ((m.argb >> 8) & 0xFF) / 255.0, (m.argb & 0xFF) / 255.0, m.pixels});
    out.boundsMin = scene.boundsMin;
    out.boundsMax = scene.boundsMax;
    return out;
}

// Half the diagonal of the bounds: a 2 by 2 by 2 box gives the square root of 3, about 1.73.
// Default bounds give 0, which the Rasterizer constructor replaces with 1.
double RenderScene::boundingRadius() const {
    const double a = (boundsMax[0] - boundsMin[0]) * 0.5;
    const double b = (boundsMax[1] - boundsMin[1]) * 0.5;
    const double c = (boundsMax[2] - boundsMin[2]) * 0.5;
    return std::sqrt(a * a + b * b + c * c);
}

// Builds an upright frame in the plane across the mean normal, measures each vertex along its two
// axes and stretches both ranges to 0..1. normals must hold at least as many floats as positions;
// drawMesh calls this only when the sizes match.
std::vector<float> computeScreenUVs(const std::vector<float>& positions, const std::vector<float>& normals) {
    const size_t count = positions.size() / 3;
    glm::dvec3 n(0), c(0);
    for (size_t i = 0; i < count; ++i) {
        n += glm::dvec3(normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]);
        c += glm::dvec3(positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]);
    }
    if (glm::length(n) > 1e-9) n = glm::normalize(n);
    if (count > 0) c /= static_cast<double>(count);
    // The up hint must not run along n, or its projection below would vanish; within about 18
    // degrees of vertical the z axis takes over.
    const glm::dvec3 h = std::abs(n.y) > 0.95 ? glm::dvec3(0, 0, 1) : glm::dvec3(0, 1, 0);
    // Removing the part of the hint along n leaves the upward direction within the plane.
    glm::dvec3 t = h - glm::dot(h, n) * n;
    if (glm::length(t) > 1e-9) t = glm::normalize(t);
    // For n = (0, 0, 1) and t = (0, 1, 0) this gives (1, 0, 0), so u grows to the right for
    // someone facing the front of the screen.
    glm::dvec3 s = glm::cross(t, n);
    if (glm::length(s) > 1e-9) s = glm::normalize(s);
    std::vector<double> a(count), b(count);
    double aMin = INFINITY, aMax = -INFINITY, bMin = INFINITY, bMax = -INFINITY;
    for (size_t i = 0; i < count; ++i) {
        const glm::dvec3 d = glm::dvec3(positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]) - c;
        a[i] = glm::dot(d, s);
        b[i] = glm::dot(d, t);
        aMin = std::min(aMin, a[i]), aMax = std::max(aMax, a[i]);
        bMin = std::min(bMin, b[i]), bMax = std::max(bMax, b[i]);
    }
    double aSpan = aMax - aMin, bSpan = bMax - bMin;
    // A flat extent would divide by zero; the negated test also catches NaN. With a span of 1 such
    // vertices all get u = 0.
    if (!(std::abs(aSpan) >= 1e-9)) aSpan = 1;
    if (!(std::abs(bSpan) >= 1e-9)) bSpan = 1;
    std::vector<float> uvs(count * 2);
    for (size_t i = 0; i < count; ++i) {
        uvs[i * 2] = static_cast<float>((a[i] - aMin) / aSpan);
        // The highest vertex has b = bMax and gets v = 0, since picture rows run downwards.
        uvs[i * 2 + 1] = static_cast<float>(1 - (b[i] - bMin) / bSpan);
    }
    return uvs;
}

namespace {

// The projected corners of the triangle being drawn.
struct TriangleScratch {
    // sx and sy are in pixels of the whole frame, px to pz in scene space. u, v and the normals
    // are written only when the mesh is textured or has normals, so otherwise they hold leftovers
    // that must not be read.
    double sx[3], sy[3], depth[3], invW[3], u[3], v[3], px[3], py[3], pz[3], nx[3], ny[3], nz[3];
};

// Per-mesh shading constants.
struct MeshShading {
    const Mesh3D* mesh;
    const float* uvs;
    const TexturePixels* texture;
    bool screen, normals, textured, bilinear;
    double r, g, b, metallic, roughness, exponent, oneMinusRough, oneMinusMetal, fresnelScale;
};

// Negative values and NaN fail the first test and give 0. The rest truncates, so 0.5 becomes 127.
uint8_t toByte(double value) {
    if (!(value > 0)) return 0;
    if (value >= 1) return 255;
    return static_cast<uint8_t>(value * 255);
}

class Rasterizer {
  public:
    // Keeps references to all three arguments, so they must outlive the object. A negative rowEnd
    // stands for the full height.
    Rasterizer(const RasterRequest& request, const RenderScene& scene, EnvironmentMap& environment)
        : _q(request), _scene(scene), _env(environment), _rowEnd(request.rowEnd < 0 ? request.height : request.rowEnd) {
        const auto key = environment.keyDirection();
        _light = glm::normalize(key ? glm::dvec3((*key)[0], (*key)[1], (*key)[2]) : glm::dvec3(0.45, 0.7, 0.55));
        const auto color = environment.keyColor();
        _keyColor = color ? glm::dvec3((*color)[0], (*color)[1], (*color)[2]) : glm::dvec3(1);
        const double radius = scene.boundingRadius();
        const double r = radius > 0 && std::isfinite(radius) ? radius : 1;
        // Brackets the scene's sphere with room to spare: distance 5 and radius 1 give near 3 and
        // far 8. Close up, at distance 1.5, the difference would be negative, so 0.01 keeps the
        // near plane in front of the eye.
        const double near = std::max(request.camera.distance - 2 * r, 0.01);
        const double far = request.camera.distance + 2 * r + 1;
        _matrix = request.camera.viewProjection(static_cast<double>(request.width) / request.height, near, far);
        _eye = request.camera.eyePosition();
        const size_t pixels = static_cast<size_t>(request.width) * std::max(_rowEnd - request.rowStart, 0);
        _color.assign(pixels * 4, 0);
        // 2 lies behind the depth of 1 that a standard projection gives the far plane, so the
        // first surface in view wins its pixel.
        _depth.assign(pixels, 2.0f);
    }

    // Moves the colour buffer out, so it can be called only once per object.
    std::vector<uint8_t> run() {
        if (_rowEnd <= _q.rowStart || _q.width <= 0 || _q.height <= 0) return {};
        for (const MeshPtr& mesh : _scene.meshes) drawMesh(*mesh);
        return std::move(_color);
    }

  private:
    void drawMesh(const Mesh3D& mesh) {
        const size_t vertices = mesh.vertexCount();
        // Checked before any triangle of the mesh is drawn, because project reads positions,
        // normals and coordinates by index without further tests.
        for (uint32_t index : mesh.indices)
            if (index >= vertices) throw std::out_of_range("a mesh index runs past its vertices");
        // An index outside the material list leaves a null pointer, which below means white,
        // non-metallic and roughness 0.8.
        const RenderMaterial* material =
            mesh.materialIndex >= 0 && static_cast<size_t>(mesh.materialIndex) < _scene.materials.size()
                ? &_scene.materials[static_cast<size_t>(mesh.materialIndex)]
                : nullptr;
        MeshShading s{};
        s.mesh = &mesh;
        s.screen = _q.screen && _q.screenMaterialIndex && mesh.materialIndex == *_q.screenMaterialIndex;
        s.texture = s.screen ? _q.screen.get() : material ? material->texture.get() : nullptr;
        s.normals = !mesh.normals.empty() && mesh.normals.size() == mesh.positions.size();
        std::vector<float> screenUvs;
        s.uvs = mesh.uvs.data();
        size_t uvCount = mesh.uvs.size();
        // A screen mesh with normals gets planar coordinates in place of its own. screenUvs has to
        // stay alive until the triangle loop ends, as s.uvs points into it.
        if (s.screen && s.normals) {
            screenUvs = computeScreenUVs(mesh.positions, mesh.normals);
            s.uvs = screenUvs.data();
            uvCount = screenUvs.size();
        }
        // Requiring exactly two coordinates per vertex is what lets project index uvs freely; a
        // mismatch falls back to the plain colour.
        s.textured = s.texture && s.texture->width > 0 && s.texture->height > 0 && uvCount == vertices * 2;
        s.bilinear = _q.flatShade && !s.screen;
        s.r = material ? material->r : 1, s.g = material ? material->g : 1, s.b = material ? material->b : 1;
        s.metallic = s.screen ? 0 : material ? material->metallic : 0;
        s.roughness = s.screen ? 0.05 : material ? material->roughness : 0.8;
        // Smoother surfaces get a tighter highlight: roughness 0.05 gives 255, 0.8 gives 60 and 1
        // gives 8.
        s.exponent = (1 - s.roughness) * 260 + 8;
        s.oneMinusRough = 1 - s.roughness;
        s.oneMinusMetal = 1 - s.metallic;
        s.fresnelScale = 1 - 0.5 * s.roughness;
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) drawTriangle(s, &mesh.indices[i]);
    }

    // Fills slot k of the shared scratch with one corner. False means the corner is at or behind
    // the eye plane, where dividing by w has no use; the caller then drops the whole triangle.
    bool project(const MeshShading& s, uint32_t vertex, int k) {
        const float* p = s.mesh->positions.data() + static_cast<size_t>(vertex) * 3;
        const glm::dvec4 clip = _matrix * glm::dvec4(p[0], p[1], p[2], 1);
        if (clip.w <= 1e-6) return false;
        const double invW = 1 / clip.w;
        _t.invW[k] = invW;
        _t.sx[k] = (clip.x * invW * 0.5 + 0.5) * _q.width;
        // Clip space points up and rows run down, hence the flip: y = 1 lands on row 0.
        _t.sy[k] = (1 - (clip.y * invW * 0.5 + 0.5)) * _q.height;
        _t.depth[k] = clip.z * invW;
        _t.px[k] = p[0], _t.py[k] = p[1], _t.pz[k] = p[2];
        if (s.textured) _t.u[k] = s.uvs[vertex * 2], _t.v[k] = s.uvs[vertex * 2 + 1];
        if (s.normals) {
            const float* n = s.mesh->normals.data() + static_cast<size_t>(vertex) * 3;
            _t.nx[k] = n[0], _t.ny[k] = n[1], _t.nz[k] = n[2];
        }
        return true;
    }

    void drawTriangle(const MeshShading& s, const uint32_t* corners) {
        for (int k = 0; k < 3; ++k)
            if (!project(s, corners[k], k)) return;
        const double x0 = _t.sx[0], y0 = _t.sy[0], x1 = _t.sx[1], y1 = _t.sy[1], x2 = _t.sx[2], y2 = _t.sy[2];
        // Twice the signed area. Dividing the weights by it makes them positive inside for either
        // winding, so both faces of a triangle are drawn.
        const double area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
        if (area == 0 || !std::isfinite(area)) return;
        const double minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
        const double minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
        // Projected corners may lie anywhere (a large zoom): clamped in doubles before the conversion.
        const auto within = [](double v, int lo, int hi) { return v > lo ? (v < hi ? static_cast<int>(v) : hi) : lo; };
        // Clamping to the band and the width keeps every buffer index in range. The upper ends are
        // exclusive, so a maxX of 12.3 gives 13 and column 12 is still tested.
        const int rowFrom = within(std::floor(minY), _q.rowStart, _rowEnd);
        const int rowTo = within(std::ceil(maxY), _q.rowStart, _rowEnd);
        const int colFrom = within(std::floor(minX), 0, _q.width);
        const int colTo = within(std::ceil(maxX), 0, _q.width);
        for (int row = rowFrom; row < rowTo; ++row) {
            const double py = row + 0.5;
            for (int col = colFrom; col < colTo; ++col) {
                const double px = col + 0.5;
                const double w0 = ((x1 - px) * (y2 - py) - (x2 - px) * (y1 - py)) / area;
                const double w1 = ((x2 - px) * (y0 - py) - (x0 - px) * (y2 - py)) / area;
                const double w2 = 1 - w0 - w1;
                // Edges count as inside, so neighbouring triangles leave no gap; where both cover
                // a pixel at equal depth, the one drawn first stays.
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                // Depth after the division by w is linear across the screen, so the plain weights
                // are exact here, unlike for texture coordinates.
                const double z = w0 * _t.depth[0] + w1 * _t.depth[1] + w2 * _t.depth[2];
                // Buffers start at the band's first row: with rowStart 100 and width 200, row 101
                // and column 3 give index 203.
                const size_t at = static_cast<size_t>(row - _q.rowStart) * _q.width + col;
                // The negated test also rejects a NaN depth.
                if (!(z < _depth[at])) continue;
                _depth[at] = static_cast<float>(z);
                shade(s, w0, w1, w2, _color.data() + at * 4);
            }
        }
    }

    void shade(const MeshShading& s, double w0, double w1, double w2, uint8_t* out) {
        double albedo[3] = {s.r, s.g, s.b};
        if (s.textured) {
            // u/w and 1/w are linear on screen while u is not, so both are blended and then
            // divided. Midway between u = 0 at w = 1 and u = 1 at w = 3 this gives 0.167 / 0.667 =
            // 0.25, not 0.5.
            const double q = w0 * _t.invW[0] + w1 * _t.invW[1] + w2 * _t.invW[2];
            const double u = (w0 * _t.u[0] * _t.invW[0] + w1 * _t.u[1] * _t.invW[1] + w2 * _t.u[2] * _t.invW[2]) / q;
            const double v = (w0 * _t.v[0] * _t.invW[0] + w1 * _t.v[1] * _t.invW[1] + w2 * _t.v[2] * _t.invW[2]) / q;
            if (s.bilinear)
                s.texture->sampleRgbBilinear(_sample, u, v);
            else
                s.texture->sampleRgb(_sample, u, v);
            for (int c = 0; c < 3; ++c) albedo[c] = _sample[c] / 255.0;
        }
        double color[3];
        if (!s.normals) {
            for (int c = 0; c < 3; ++c) color[c] = albedo[c] * 0.85;
        } else {
            glm::dvec3 n(w0 * _t.nx[0] + w1 * _t.nx[1] + w2 * _t.nx[2], w0 * _t.ny[0] + w1 * _t.ny[1] + w2 * _t.ny[2],
                         w0 * _t.nz[0] + w1 * _t.nz[1] + w2 * _t.nz[2]);
            // Blending unit normals shortens them, which would dim the lighting; near zero there
            // is no direction to restore.
            if (glm::length(n) > 1e-6) n = glm::normalize(n);
            const glm::dvec3 p(w0 * _t.px[0] + w1 * _t.px[1] + w2 * _t.px[2],
                               w0 * _t.py[0] + w1 * _t.py[1] + w2 * _t.py[2],
                               w0 * _t.pz[0] + w1 * _t.pz[1] + w2 * _t.pz[2]);
            glm::dvec3 view = _eye - p;
            if (glm::length(view) > 1e-6) view = glm::normalize(view);
            const double nDotL = std::clamp(glm::dot(n, _light), 0.0, 1.0);
            const double nDotV = std::clamp(glm::dot(n, view), 0.0, 1.0);
            // Flat shading keeps the albedo between 82 and 100 percent and skips reflections, but
            // a screen mesh still takes the full path.
            if (_q.flatShade && !s.screen) {
                for (int c = 0; c < 3; ++c) color[c] = albedo[c] * (0.82 + 0.18 * nDotL);
            } else {
                fullShade(s, albedo, n, view, nDotL, nDotV, color);
            }
        }
        out[0] = toByte(color[0]);
        out[1] = toByte(color[1]);
        out[2] = toByte(color[2]);
        out[3] = 255;
    }

    // Combines ambient, key light, reflection and highlight into color, which may exceed 1 and is
    // clamped later by toByte. Needs a mesh with normals.
    void fullShade(const MeshShading& s, const double albedo[3], const glm::dvec3& n, const glm::dvec3& view,
                   double nDotL, double nDotV, double color[3]) {
        if (s.screen) {
            // A fixed ambient keeps the screen picture near its own brightness whatever the
            // environment.
            _ambient[0] = _ambient[1] = _ambient[2] = 0.92;
        } else if (!_env.data()) {
            _ambient[0] = _ambient[1] = _ambient[2] = 0.28 * _env.intensity();
        } else {
            _env.shLookup(_ambient, n.x, n.y, n.z);
        }
        // Mirrors the view direction about the normal. On a surface turned away nDotV is 0, so
        // this becomes the reversed view direction.
        const glm::dvec3 r = 2 * nDotV * n - view;
        _env.reflection(_reflected, r.x, r.y, r.z, s.roughness);
        // Schlick's falloff: a non-metal of roughness 0.8 reflects 0.1 * 0.6 = 0.06 head on and
        // 0.6 at a grazing angle.
        const double f5 = std::pow(1 - nDotV, 5);
        const double fresnel = std::clamp(((f5 * 0.9 + 0.1) * s.oneMinusMetal + s.metallic) * s.fresnelScale, 0.0, 1.0);
        glm::dvec3 h = view + _light;
        if (glm::length(h) > 1e-6) h = glm::normalize(h);
        const double nDotH = std::clamp(glm::dot(n, h), 0.0, 1.0);
        const double specular =
            nDotL > 0 && nDotH > 0 ? std::pow(nDotH, s.exponent) * s.oneMinusRough * nDotL * 1.6 : 0;
        const double key = (s.screen ? 0.08 : 0.72) * nDotL;
        for (int c = 0; c < 3; ++c) {
            // Metals colour their reflections with the albedo, while non-metals leave them
            // untinted: metallic 0 gives 1.
            const double tint = s.metallic * albedo[c] + s.oneMinusMetal;
            // What fresnel gives to the reflection it takes from the diffuse part, and a full
            // metal has no diffuse part at all.
            color[c] = albedo[c] * (_ambient[c] + _keyColor[c] * key) * s.oneMinusMetal * (1 - fresnel) +
                       _reflected[c] * tint * fresnel + tint * specular * _keyColor[c];
        }
    }

    const RasterRequest& _q;
    const RenderScene& _scene;
    EnvironmentMap& _env;
    int _rowEnd;
    glm::dvec3 _light{};
    glm::dvec3 _keyColor{};
    glm::dmat4 _matrix{};
    glm::dvec3 _eye{};
    std::vector<uint8_t> _color;
    std::vector<float> _depth;
    TriangleScratch _t{};
    int _sample[3] = {0, 0, 0};
    double _ambient[3] = {0, 0, 0};
    double _reflected[3] = {0, 0, 0};
};

}  // namespace

// Each call has its own buffers, but projection uses the full frame height, so a band's rows match
// those of a whole-frame draw.
std::vector<uint8_t> rasterize(const RasterRequest& request, const RenderScene& scene, EnvironmentMap& environment) {
    return Rasterizer(request, scene, environment).run();
}

}  // namespace vd
