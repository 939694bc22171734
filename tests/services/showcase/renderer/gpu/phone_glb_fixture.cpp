/*
 * Builds two small glTF binaries entirely in memory, so no model file is read. The two public
 * functions lay out flat quads and a box in Mesh buffers, then pass them to assemble with node
 * names and materials. There the vertex data is packed into one binary blob while the JSON that
 * indexes it grows alongside. Both are then framed as the two chunks of a GLB and returned as
 * bytes. No state outlives a call.
 */
#include "phone_glb_fixture.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vd::test {
namespace {

// The three float arrays run in parallel per vertex: three positions, three normals, two texture
// coordinates. Vertices aren't shared between quads, so a box holds 24 vertices and 36 indices and
// keeps hard edges.
struct Mesh {
    std::vector<float> positions, normals, uvs;
    std::vector<uint16_t> indices;

    // The corners run origin, +u, +u+v, +v, so the triangles wind counter-clockwise seen from the
    // side u × v points to. The normal is stored as given, so n must be the unit vector of u × v,
    // or culling and lighting disagree.
    void quad(std::array<float, 3> origin, std::array<float, 3> u, std::array<float, 3> v, std::array<float, 3> n) {
        // Taken before any corner is pushed, so the indices point at this quad's own vertices. The
        // 16-bit type limits a mesh to 65536 vertices.
        const auto base = static_cast<uint16_t>(positions.size() / 3);
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& c : corners) {
            for (int k = 0; k < 3; ++k) positions.push_back(origin[k] + c[0] * u[k] + c[1] * v[k]);
            normals.insert(normals.end(), n.begin(), n.end());
            uvs.push_back(c[0]);
            // glTF puts texture row zero at the top, so v is flipped: the origin corner gets (0,
            // 1) and the +v corner (0, 0), which keeps an image upright.
            uvs.push_back(1 - c[1]);
        }
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
    }

    // An axis-aligned box centred on the origin.
    void box(float w, float h, float d) {
        const float x = w / 2, y = h / 2, z = d / 2;
        quad({-x, -y, z}, {w, 0, 0}, {0, h, 0}, {0, 0, 1});
        quad({x, -y, -z}, {-w, 0, 0}, {0, h, 0}, {0, 0, -1});
        quad({x, -y, z}, {0, 0, -d}, {0, h, 0}, {1, 0, 0});
        quad({-x, -y, -z}, {0, 0, d}, {0, h, 0}, {-1, 0, 0});
        quad({-x, y, z}, {w, 0, 0}, {0, 0, -d}, {0, 1, 0});
        quad({-x, -y, -z}, {w, 0, 0}, {0, 0, d}, {0, -1, 0});
    }
};

// parts, names and materials are matched by position: part k uses names[k] and material k, so the
// three need equal lengths.
QByteArray assemble(const std::vector<Mesh>& parts, const std::vector<std::string>& names,
                    const nlohmann::json& materials) {
    std::string bin;
    nlohmann::json views = nlohmann::json::array(), accessors = nlohmann::json::array(),
                   meshes = nlohmann::json::array(), nodes = nlohmann::json::array(),
                   children = nlohmann::json::array();
    // Padding comes before the offset is recorded, so byteOffset is where the data really starts.
    auto add = [&](const void* data, size_t bytes, int target) {
        while (bin.size() % 4) bin.push_back('\0');
        views.push_back({{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes}, {"target", target}});
        bin.append(static_cast<const char*>(data), bytes);
        return static_cast<int>(views.size() - 1);
    };
    // Without extra the argument is a null json, whose items() yields nothing.
    auto accessor = [&](int view, int componentType, size_t count, const char* type, nlohmann::json extra = {}) {
        nlohmann::json a = {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
        for (auto& [k, v] : extra.items()) a[k] = v;
        accessors.push_back(a);
        return static_cast<int>(accessors.size() - 1);
    };
    auto addMesh = [&](const Mesh& m, int material) {
        // glTF requires min and max on position accessors; i % 3 selects the axis.
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (size_t i = 0; i < m.positions.size(); ++i) {
            lo[i % 3] = std::min(lo[i % 3], m.positions[i]);
            hi[i % 3] = std::max(hi[i % 3], m.positions[i]);
        }
        const size_t vertices = m.positions.size() / 3;
        const int p = accessor(add(m.positions.data(), m.positions.size() * 4, 34962), 5126, vertices, "VEC3",
                               {{"min", {lo[0], lo[1], lo[2]}}, {"max", {hi[0], hi[1], hi[2]}}});
        const int n = accessor(add(m.normals.data(), m.normals.size() * 4, 34962), 5126, vertices, "VEC3");
        const int t = accessor(add(m.uvs.data(), m.uvs.size() * 4, 34962), 5126, vertices, "VEC2");
        const int i = accessor(add(m.indices.data(), m.indices.size() * 2, 34963), 5123, m.indices.size(), "SCALAR");
        meshes.push_back({{"primitives",
                           {{{"attributes", {{"POSITION", p}, {"NORMAL", n}, {"TEXCOORD_0", t}}},
                             {"indices", i},
                             {"material", material}}}}});
    };
    nodes.push_back({{"name", "Model"}});
    for (size_t k = 0; k < parts.size(); ++k) {
        addMesh(parts[k], static_cast<int>(k));
        nodes.push_back({{"name", names[k]}, {"mesh", k}});
        // Node 0 is the root, so part k sits at node k + 1.
        children.push_back(k + 1);
    }
    nodes[0]["children"] = children;
    while (bin.size() % 4) bin.push_back('\0');

    nlohmann::json gltf = {{"asset", {{"version", "2.0"}}},
                           {"scene", 0},
                           {"scenes", {{{"nodes", {0}}}}},
                           {"nodes", nodes},
                           {"meshes", meshes},
                           {"materials", materials},
                           {"accessors", accessors},
                           {"bufferViews", views},
                           {"buffers", {{{"byteLength", bin.size()}}}}};
    std::string json = gltf.dump();
    while (json.size() % 4) json.push_back(' ');

    QByteArray glb;
    // Copies the host's byte order, which matches GLB's little-endian fields on a little-endian
    // machine.
    auto u32 = [&glb](uint32_t v) { glb.append(reinterpret_cast<const char*>(&v), 4); };
    u32(0x46546C67);  // "glTF"
    u32(2);
    // The file header plus two chunk headers and their padded contents; the phone's binary part is
    // 840 + 140 = 980 bytes.
    u32(static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    u32(static_cast<uint32_t>(json.size()));
    u32(0x4E4F534A);  // "JSON"
    glb.append(json.data(), static_cast<qsizetype>(json.size()));
    u32(static_cast<uint32_t>(bin.size()));
    u32(0x004E4942);  // "BIN\0"
    glb.append(bin.data(), static_cast<qsizetype>(bin.size()));
    return glb;
}

}  // namespace

QByteArray phoneGlb() {
    Mesh body;
    body.box(0.072f, 0.148f, 0.008f);
    Mesh screen;
    // The body's front face is at z = 0.004, so the screen floats 0.0001 ahead of it and the two
    // don't fight for depth.
    screen.quad({-0.033f, -0.07f, 0.0041f}, {0.066f, 0, 0}, {0, 0.14f, 0}, {0, 0, 1});
    return assemble(
        {body, screen}, {"Body", "Screen"},
        {{{"name", "body"},
          {"pbrMetallicRoughness",
           {{"baseColorFactor", {0.35, 0.36, 0.4, 1.0}}, {"metallicFactor", 0.6}, {"roughnessFactor", 0.35}}}},
         {{"name", "glass"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.0, 0.0, 0.0, 1.0}}}}}});
}

QByteArray backdropGlb() {
    Mesh wall;
    wall.quad({-1.0f, -1.0f, -0.2f}, {2.0f, 0, 0}, {0, 2.0f, 0}, {0, 0, 1});
    Mesh floor;
    // The height is the underside of the phone body, -0.148 / 2, and the depth runs from z = 1
    // back to -0.2, where it meets the wall.
    floor.quad({-1.0f, -0.074f, 1.0f}, {2.0f, 0, 0}, {0, 0, -1.2f}, {0, 1, 0});
    return assemble(
        {wall, floor}, {"Cyclorama", "Floor"},
        {{{"name", "wall"},
          {"pbrMetallicRoughness",
           {{"baseColorFactor", {0.55, 0.6, 0.7, 1.0}}, {"metallicFactor", 0.0}, {"roughnessFactor", 0.9}}}},
         {{"name", "floor"},
          {"pbrMetallicRoughness",
           {{"baseColorFactor", {0.7, 0.45, 0.3, 1.0}}, {"metallicFactor", 0.0}, {"roughnessFactor", 0.8}}}}});
}

}  // namespace vd::test
