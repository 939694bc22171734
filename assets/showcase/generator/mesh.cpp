/*
 * Builds triangle meshes for basic solids and offers the operations to merge, transform and
 * flatten them. The shapes add their vertices through addVertex(), which keeps positions, normals
 * and uvs equally long, and then index them counter-clockwise as seen from outside. Slab and
 * cylinder sweep a closed ring from one cap to the other and leave the joining to stitchRings(),
 * while sphere and torus index a grid with a repeated seam. rock() starts from sphere() and may
 * end in faceted(). Nothing is kept between calls, so equal arguments give equal meshes.
 */
#include "mesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace vd::showcase_assets {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The normal travels with the point so that roundedSlab() can push the outline outwards by a bevel
// without working out the corners again.
struct OutlinePoint {
    glm::vec2 p;
    glm::vec2 n;  // outward
};

// The outline of a rounded rectangle, counter-clockwise seen from +z, starting at the top-right.
std::vector<OutlinePoint> roundedOutline(float w, float h, Corners c, int segments) {
    const float hw = w / 2, hh = h / 2;
    struct Arc {
        glm::vec2 centre;
        float radius;
        float start;
    };
    // Each centre lies one radius inside its corner, so a radius must not exceed half of the
    // shorter side or the arcs overlap. For w = 4, h = 2 and radius 0.5 the top-right arc runs
    // from (2, 0.5) to (1.5, 1), and the next starts at (-1.5, 1).
    const Arc arcs[4] = {
        {{hw - c.topRight, hh - c.topRight}, c.topRight, 0},
        {{-hw + c.topLeft, hh - c.topLeft}, c.topLeft, kPi / 2},
        {{-hw + c.bottomLeft, -hh + c.bottomLeft}, c.bottomLeft, kPi},
        {{hw - c.bottomRight, -hh + c.bottomRight}, c.bottomRight, 3 * kPi / 2},
    };
    std::vector<OutlinePoint> out;
    for (const Arc& arc : arcs) {
        // Both ends of an arc are emitted, which gives 4 * (segments + 1) points. The straight
        // edges are simply the gaps between arcs, and their two ends share a normal, so they shade
        // flat. A radius of 0 repeats the corner point but keeps the count. segments must be at
        // least 1, as it is a divisor.
        for (int i = 0; i <= segments; ++i) {
            const float a = arc.start + (kPi / 2) * static_cast<float>(i) / static_cast<float>(segments);
            const glm::vec2 n{std::cos(a), std::sin(a)};
            out.push_back({arc.centre + n * arc.radius, n});
        }
    }
    return out;
}

// The normal may have any length except zero, which cannot be normalised.
uint32_t addVertex(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(glm::normalize(n));
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// Quads between consecutive rings of equal size, each ring closed.
void stitchRings(Mesh& m, uint32_t first, int ringSize, int ringCount, bool flip) {
    for (int r = 0; r + 1 < ringCount; ++r) {
        for (int i = 0; i < ringSize; ++i) {
            const uint32_t a = first + static_cast<uint32_t>(r * ringSize + i);
            // The modulo closes the ring. With ringSize 4, first 0 and i = 3, the quad uses a = 3,
            // b = 0, c = 7 and d = 4.
            const uint32_t b = first + static_cast<uint32_t>(r * ringSize + (i + 1) % ringSize);
            const uint32_t c = a + static_cast<uint32_t>(ringSize);
            const uint32_t d = b + static_cast<uint32_t>(ringSize);
            // Unflipped quads face outwards when the rings run counter-clockwise seen from the end
            // where the first ring lies. Swapping that direction calls for flip.
            if (flip)
                m.indices.insert(m.indices.end(), {a, b, c, b, d, c});
            else
                m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
}

float hashNoise(glm::vec3 p, uint32_t seed) {
    // A sum of seeded sine waves: smooth, cheap and the same on every platform we build on.
    float v = 0, amp = 1, freq = 1.7f;
    for (int o = 0; o < 4; ++o) {
        // Unsigned arithmetic wraps by definition, so large seeds are fine. s takes one of 1000
        // steps from 0 to 0.999 and sets both direction and phase.
        const float s = static_cast<float>((seed * 2654435761u + static_cast<uint32_t>(o) * 40503u) % 1000u) / 1000.0f;
        const glm::vec3 d =
            glm::normalize(glm::vec3(std::sin(s * 12.9f + 1), std::cos(s * 7.3f + 2), std::sin(s * 3.1f + 3)));
        v += amp * std::sin(glm::dot(p, d) * freq * 3.0f + s * 6.28f) *
             std::cos(glm::dot(p, glm::vec3(d.y, d.z, d.x)) * freq * 2.3f + s * 3.0f);
        amp *= 0.5f;
        freq *= 2.1f;
    }
    return v;
}

}  // namespace

void Mesh::append(const Mesh& other) {
    // Read before the insert, since afterwards it would count the new vertices too. Appending to a
    // mesh of 4 vertices turns index 2 into 6.
    const auto base = static_cast<uint32_t>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    for (const uint32_t i : other.indices) indices.push_back(base + i);
}

Mesh Mesh::transformed(const glm::mat4& m) const {
    Mesh out = *this;
    // Normals need the inverse transpose to stay perpendicular to the surface under uneven
    // scaling. The matrix must be invertible, so flattening an axis to zero is not possible here.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(m));
    for (auto& p : out.positions) p = glm::vec3(m * glm::vec4(p, 1));
    for (auto& n : out.normals) n = glm::normalize(normalMatrix * n);
    // A mirroring matrix, such as a scale of (-1, 1, 1), turns the triangles inside out; swapping
    // two corners of each turns them back.
    if (glm::determinant(glm::mat3(m)) < 0)
        for (size_t i = 0; i + 2 < out.indices.size(); i += 3) std::swap(out.indices[i + 1], out.indices[i + 2]);
    return out;
}

Mesh roundedSlab(float w, float h, float d, Corners corners, float bevel, int cornerSegments, int bevelSegments) {
    // The bevel may not exceed half the depth, or the two bevels would cross, nor the smallest
    // corner radius, or an inner radius would go negative. A single sharp corner thus removes the
    // bevel all round. With d = 0.2, radii of 0.05 and a bevel of 0.15, it becomes 0.05.
    bevel = std::min({bevel, d / 2, corners.topLeft, corners.topRight, corners.bottomLeft, corners.bottomRight});
    const Corners inner{corners.topLeft - bevel, corners.topRight - bevel, corners.bottomRight - bevel,
                        corners.bottomLeft - bevel};
    const std::vector<OutlinePoint> outline = roundedOutline(w - 2 * bevel, h - 2 * bevel, inner, cornerSegments);
    const int n = static_cast<int>(outline.size());
    // Maps the full front size to 0..1 with v growing downwards, so the top-left is (0, 0). The
    // cap stops short of the edge by the bevel: for w = 10 and a bevel of 0.5 its u runs from 0.05
    // to 0.95, and the rim continues from there.
    const auto uvOf = [&](glm::vec2 p) { return glm::vec2(p.x / w + 0.5f, 0.5f - p.y / h); };
    Mesh m;
    // Front and back caps: fans from the centre (the outline is convex).
    for (const float side : {1.0f, -1.0f}) {
        const uint32_t centre = addVertex(m, {0, 0, side * d / 2}, {0, 0, side}, uvOf({0, 0}));
        for (const OutlinePoint& o : outline) addVertex(m, {o.p, side * d / 2}, {0, 0, side}, uvOf(o.p));
        for (int i = 0; i < n; ++i) {
            const uint32_t a = centre + 1 + static_cast<uint32_t>(i),
                           b = centre + 1 + static_cast<uint32_t>((i + 1) % n);
            // The outline runs counter-clockwise only when seen from the front, so the back fan
            // takes its corners in reverse.
            if (side > 0)
                m.indices.insert(m.indices.end(), {centre, a, b});
            else
                m.indices.insert(m.indices.end(), {centre, b, a});
        }
    }
    // The rim: rings from the front cap's edge round the bevel, down the side and round the back bevel.
    const auto first = static_cast<uint32_t>(m.positions.size());
    int rings = 0;
    // theta goes from 0 to 90 degrees on the front bevel and from 90 to 180 on the back one. The
    // 90 degree ring occurs in both halves, and the quads between those two form the flat side.
    // With d = 1 and a bevel of 0.2, z passes 0.5, 0.3, -0.3 and -0.5.
    for (int half = 0; half < 2; ++half) {
        for (int j = 0; j <= bevelSegments; ++j) {
            float t = static_cast<float>(j) / static_cast<float>(bevelSegments);
            const float theta = half == 0 ? t * kPi / 2 : kPi / 2 + t * kPi / 2;
            const float zc = (half == 0 ? 1.0f : -1.0f) * (d / 2 - bevel);
            for (const OutlinePoint& o : outline) {
                const glm::vec2 p = o.p + o.n * bevel * std::sin(theta);
                // At theta 0 this equals the cap's normal, so the bevel blends into the cap
                // although they share no vertices.
                const glm::vec3 normal{o.n * std::sin(theta), std::cos(theta)};
                addVertex(m, {p, zc + bevel * std::cos(theta)}, normal, uvOf(p));
            }
            ++rings;
        }
    }
    stitchRings(m, first, n, rings, false);
    return m;
}

// A single-sided fan facing right x up. The two vectors scale the plate as they are, so w and h
// are true sizes only for unit vectors, and they must not be parallel. The radius is not clamped
// and has to fit half of the shorter side.
Mesh roundedPlate(glm::vec3 center, glm::vec3 right, glm::vec3 up, float w, float h, float radius, int cornerSegments) {
    const std::vector<OutlinePoint> outline = roundedOutline(w, h, Corners::all(radius), cornerSegments);
    const glm::vec3 normal = glm::normalize(glm::cross(right, up));
    Mesh m;
    const uint32_t c = addVertex(m, center, normal, {0.5f, 0.5f});
    for (const OutlinePoint& o : outline)
        addVertex(m, center + right * o.p.x + up * o.p.y, normal, {o.p.x / w + 0.5f, 0.5f - o.p.y / h});
    const auto n = static_cast<uint32_t>(outline.size());
    for (uint32_t i = 0; i < n; ++i) m.indices.insert(m.indices.end(), {c, c + 1 + i, c + 1 + (i + 1) % n});
    return m;
}

Mesh cylinder(float radius, float y0, float y1, float bevel, int segments) {
    // The limit of 0.9 leaves each cap at least a tenth of the radius, so it never shrinks to a
    // point. y1 has to lie above y0.
    bevel = std::min({bevel, radius * 0.9f, (y1 - y0) / 2});
    Mesh m;
    const auto ringOf = [&](float y, float r, float ny, float nr, float v) {
        for (int i = 0; i < segments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            // The minus sign makes the ring run counter-clockwise seen from +y, which the cap fans
            // and stitchRings() both expect.
            const glm::vec3 dir{std::cos(a), 0, -std::sin(a)};
            addVertex(m, dir * r + glm::vec3(0, y, 0), dir * nr + glm::vec3(0, ny, 0),
                      {static_cast<float>(i) / static_cast<float>(segments), v});
        }
    };
    for (const float side : {1.0f, -1.0f}) {
        const float y = side > 0 ? y1 : y0;
        const uint32_t centre = addVertex(m, {0, y, 0}, {0, side, 0}, {0.5f, 0.5f});
        ringOf(y, radius - bevel, side, 0, 0);
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
            const uint32_t b = centre + 1 + static_cast<uint32_t>((i + 1) % segments);
            if (side > 0)
                m.indices.insert(m.indices.end(), {centre, a, b});
            else
                m.indices.insert(m.indices.end(), {centre, b, a});
        }
    }
    const auto first = static_cast<uint32_t>(m.positions.size());
    // Without a bevel, two rings per half are enough: they coincide but carry the cap's and the
    // wall's normals, which keeps the edge hard.
    const int steps = bevel > 0 ? 4 : 1;
    int rings = 0;
    for (int half = 0; half < 2; ++half) {
        for (int j = 0; j <= steps; ++j) {
            const float theta = (half == 0 ? 0 : kPi / 2) + kPi / 2 * static_cast<float>(j) / static_cast<float>(steps);
            const float yc = half == 0 ? y1 - bevel : y0 + bevel;
            // For radius 1, y from 0 to 2 and a bevel of 0.1, the profile starts at y 2 with
            // radius 0.9, reaches radius 1 at y 1.9, drops straight to y 0.1 and ends at y 0 with
            // radius 0.9.
            ringOf(yc + bevel * std::cos(theta), radius - bevel + bevel * std::sin(theta), std::cos(theta),
                   std::sin(theta), static_cast<float>(half));
            ++rings;
        }
    }
    stitchRings(m, first, segments, rings, false);
    return m;
}

Mesh sphere(float radius, int rings, int segments) {
    Mesh m;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // Runs one step past the last segment, so the seam has a second column of vertices where u
        // is 1 rather than 0. Without it the last strip would squeeze the whole texture in
        // backwards.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n{std::sin(phi) * std::cos(a), std::cos(phi), -std::sin(phi) * std::sin(a)};
            addVertex(m, n * radius, n,
                      {static_cast<float>(s) / static_cast<float>(segments),
                       static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            // At the poles a whole row meets in one point, so one triangle of each quad would have
            // no area and is left out. 8 rings and 12 segments give 2 * 12 * 7 = 168 triangles.
            if (r != 0) m.indices.insert(m.indices.end(), {a, c, b});
            if (r + 1 != static_cast<uint32_t>(rings)) m.indices.insert(m.indices.end(), {b, c, d});
        }
    }
    return m;
}

// The ring lies in the xz plane round the y axis: major reaches the middle of the tube and minor
// is the tube's radius. With 1 and 0.25 it spans radii from 0.75 to 1.25.
Mesh torus(float major, float minor, int rings, int segments) {
    Mesh m;
    for (int r = 0; r <= rings; ++r) {
        const float a = 2 * kPi * static_cast<float>(r) / static_cast<float>(rings);
        const glm::vec3 dir{std::cos(a), 0, -std::sin(a)};
        for (int s = 0; s <= segments; ++s) {
            const float b = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 n = dir * std::cos(b) + glm::vec3(0, std::sin(b), 0);
            addVertex(m, dir * major + n * minor, n,
                      {static_cast<float>(r) / static_cast<float>(rings),
                       static_cast<float>(s) / static_cast<float>(segments)});
        }
    }
    const auto row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

Mesh rock(glm::vec3 size, uint32_t seed, float roughness, bool facetedLook) {
    Mesh m = sphere(0.5f, facetedLook ? 8 : 28, facetedLook ? 12 : 48);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const glm::vec3 n = glm::normalize(m.positions[i]);
        // Sampling by direction rather than by vertex number lets neighbouring vertices move
        // together. Given the noise limit, a roughness of 0.2 keeps push between 0.625 and 1.375;
        // above about 0.53 it could reach zero and fold the surface through the centre.
        const float push = 1 + roughness * hashNoise(n * 1.3f, seed);
        // The base sphere has a diameter of 1, so size is the full extent before the noise.
        // Scaling comes last, which keeps the bumps the same for every size.
        m.positions[i] = n * 0.5f * push * size;
    }
    // Normals from the displaced surface, averaged over the faces round each vertex.
    std::vector<glm::vec3> acc(m.positions.size(), glm::vec3(0));
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                        c = m.positions[m.indices[i + 2]];
        // Left at its full length, which is twice the triangle's area, so large faces weigh more
        // in the average.
        const glm::vec3 f = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) acc[m.indices[i + static_cast<size_t>(k)]] += f;
    }
    // The sphere's seam and poles repeat vertices; give every copy the sum over all copies so no
    // crease shows.
    std::map<std::tuple<int64_t, int64_t, int64_t>, glm::vec3> welded;
    const auto keyOf = [](glm::vec3 p) {
        return std::tuple{std::llround(p.x * 1e7), std::llround(p.y * 1e7), std::llround(p.z * 1e7)};
    };
    for (size_t i = 0; i < m.positions.size(); ++i) welded[keyOf(m.positions[i])] += acc[i];
    for (size_t i = 0; i < m.positions.size(); ++i) acc[i] = welded[keyOf(m.positions[i])];
    for (size_t i = 0; i < acc.size(); ++i)
        m.normals[i] = glm::length(acc[i]) > 0 ? glm::normalize(acc[i]) : glm::normalize(m.positions[i]);
    // faceted() replaces the smoothed normals with one per triangle.
    return facetedLook ? faceted(m) : m;
}

// A six-sided prism standing on y = 0, topped by a pyramid that ends at height + tip. Radius and
// height must be above zero, or the walls collapse and have no normal.
Mesh crystal(float radius, float height, float tip) {
    Mesh m;
    const int sides = 6;
    std::vector<glm::vec3> ring;
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / sides;
        ring.push_back({radius * std::cos(a), 0, -radius * std::sin(a)});
    }
    const glm::vec3 apex{0, height + tip, 0};
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 a = ring[static_cast<size_t>(i)], b = ring[static_cast<size_t>((i + 1) % sides)];
        const glm::vec3 at = a + glm::vec3(0, height, 0), bt = b + glm::vec3(0, height, 0);
        // Each side adds two wall triangles, one of the tip and one of the base, 24 in total. They
        // share no vertices, so all 72 carry their own face's normal and the edges stay sharp.
        for (const auto& tri : {std::array<glm::vec3, 3>{a, b, bt}, std::array<glm::vec3, 3>{a, bt, at},
                                std::array<glm::vec3, 3>{at, bt, apex}, std::array<glm::vec3, 3>{glm::vec3(0), b, a}}) {
            const glm::vec3 n = glm::normalize(glm::cross(tri[1] - tri[0], tri[2] - tri[0]));
            for (const glm::vec3& p : tri)
                m.indices.push_back(addVertex(m, p, n, {p.x / radius * 0.5f + 0.5f, 1 - p.y / (height + tip)}));
        }
    }
    return m;
}

// Gives every kept triangle three vertices of its own, because a shared vertex could hold only one
// normal. Positions and uvs are carried over and the source is unchanged. The 168 triangles of an
// 8 by 12 sphere become up to 504 vertices.
Mesh faceted(const Mesh& mesh) {
    Mesh m;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                        c = mesh.positions[mesh.indices[i + 2]];
        const glm::vec3 f = glm::cross(b - a, c - a);
        if (glm::length(f) < 1e-12f) continue;  // a collapsed triangle has no face to show
        const glm::vec3 n = glm::normalize(f);
        for (int k = 0; k < 3; ++k) {
            const uint32_t src = mesh.indices[i + static_cast<size_t>(k)];
            m.indices.push_back(addVertex(m, mesh.positions[src], n, mesh.uvs[src]));
        }
    }
    return m;
}

}  // namespace vd::showcase_assets
