/*
 * Gathers materials, meshes and a tree of named nodes in memory, measures them, and turns them
 * into a binary glTF file. The add calls hand out indices into vectors that only grow, and write()
 * puts those indices into the JSON unchanged, so the order of adding is the order in the file. A
 * parent must therefore exist before its children. Both box queries and the file rest on the same
 * rule: a node moves its subtree by a translation and nothing else.
 */
#include "glb_scene.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace vd::showcase_assets {

namespace {

// Undoes the sRGB curve for a channel already scaled to 0..1, as glTF colour factors are linear. A
// mid grey byte of 128 comes in as 0.502 and leaves as about 0.216.
float linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

void pad(std::vector<uint8_t>& bytes, uint8_t with) {
    while (bytes.size() % 4 != 0) bytes.push_back(with);
}

// Copies the elements byte for byte, so T must be tightly packed and the host little-endian, as
// glTF expects. The offset is taken after padding, so it points at the data and not at the filler.
template <typename T>
size_t appendRaw(std::vector<uint8_t>& bin, const std::vector<T>& data) {
    pad(bin, 0);
    const size_t offset = bin.size();
    const auto* raw = reinterpret_cast<const uint8_t*>(data.data());
    bin.insert(bin.end(), raw, raw + data.size() * sizeof(T));
    return offset;
}

}  // namespace

int GlbScene::addMaterial(Material material) {
    _materials.push_back(std::move(material));
    return static_cast<int>(_materials.size() - 1);
}

// _nodes and _parents grow together and share one index. The link is stored both ways: children
// for the file, _parents for the walk up in worldOffset(). A parent always has a lower index than
// its child, so the tree cannot contain a cycle.
int GlbScene::addNode(const std::string& name, int parent, glm::vec3 translation) {
    _nodes.push_back(Node{name, -1, -1, translation, {}});
    _parents.push_back(parent);
    const int index = static_cast<int>(_nodes.size() - 1);
    if (parent >= 0) _nodes[static_cast<size_t>(parent)].children.push_back(index);
    return index;
}

int GlbScene::addMeshNode(const std::string& name, Mesh mesh, int material, int parent) {
    // Checked before the scene is touched, so a refused mesh leaves no half-made node behind. It
    // also guarantees that the box loops below see at least one vertex per mesh.
    if (mesh.positions.empty() || mesh.indices.empty()) throw std::runtime_error("empty mesh for " + name);
    // The node keeps a zero translation; a mesh is placed through its parent nodes or its own
    // vertices.
    const int node = addNode(name, parent);
    _meshes.push_back(std::move(mesh));
    _nodes[static_cast<size_t>(node)].mesh = static_cast<int>(_meshes.size() - 1);
    _nodes[static_cast<size_t>(node)].material = material;
    return node;
}

// Adding up translations is enough only because nodes have no rotation or scale. A node at x = 1
// under a parent at x = 2 yields 3.
glm::vec3 GlbScene::worldOffset(int node) const {
    glm::vec3 offset(0);
    for (int n = node; n >= 0; n = _parents[static_cast<size_t>(n)])
        offset += _nodes[static_cast<size_t>(n)].translation;
    return offset;
}

std::pair<glm::vec3, glm::vec3> GlbScene::bounds() const {
    // Starts inverted so that the first vertex sets both ends. A scene without meshes returns this
    // inverted box as it is.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (size_t i = 0; i < _nodes.size(); ++i) {
        if (_nodes[i].mesh < 0) continue;
        const glm::vec3 off = worldOffset(static_cast<int>(i));
        for (const glm::vec3& p : _meshes[static_cast<size_t>(_nodes[i].mesh)].positions) {
            lo = glm::min(lo, p + off);
            hi = glm::max(hi, p + off);
        }
    }
    return {lo, hi};
}

// The first node that has both the name and a mesh wins, so a plain group node of the same name is
// passed over. Meshes of child nodes are not counted.
std::pair<glm::vec3, glm::vec3> GlbScene::nodeBounds(const std::string& name) const {
    for (size_t i = 0; i < _nodes.size(); ++i) {
        if (_nodes[i].name != name || _nodes[i].mesh < 0) continue;
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        const glm::vec3 off = worldOffset(static_cast<int>(i));
        for (const glm::vec3& p : _meshes[static_cast<size_t>(_nodes[i].mesh)].positions) {
            lo = glm::min(lo, p + off);
            hi = glm::max(hi, p + off);
        }
        return {lo, hi};
    }
    throw std::runtime_error("no mesh node " + name);
}

void GlbScene::write(const std::string& path) const {
    using nlohmann::json;
    std::vector<uint8_t> bin;
    json gltf;
    gltf["asset"] = {{"version", "2.0"}, {"generator", "vireldeck showcase generator"}};
    json buffer_views = json::array(), accessors = json::array(), meshes = json::array();

    const auto view = [&](size_t offset, size_t length, int target) {
        json v = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}};
        if (target) v["target"] = target;
        buffer_views.push_back(v);
        return buffer_views.size() - 1;
    };
    for (const Mesh& mesh : _meshes) {
        // This box stays in the mesh's own space, without node offsets, because accessor limits
        // describe the stored numbers.
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        for (const glm::vec3& p : mesh.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const size_t count = mesh.positions.size();
        // Normals and uvs are sized from the position count, so the three arrays must be equally
        // long. With 4 vertices and 6 indices in an empty buffer, the blocks start at 0, 48, 96
        // and 128, and the buffer ends at 152.
        const size_t pos = view(appendRaw(bin, mesh.positions), count * 12, 34962);
        const size_t nrm = view(appendRaw(bin, mesh.normals), count * 12, 34962);
        const size_t uv = view(appendRaw(bin, mesh.uvs), count * 8, 34962);
        const size_t idx = view(appendRaw(bin, mesh.indices), mesh.indices.size() * 4, 34963);
        // Four accessors are pushed per mesh, in the order the attributes below count on. The
        // second mesh has a0 = 4 and its indices in accessor 7.
        const size_t a0 = accessors.size();
        accessors.push_back({{"bufferView", pos},
                             {"componentType", 5126},
                             {"count", count},
                             {"type", "VEC3"},
                             {"min", {lo.x, lo.y, lo.z}},
                             {"max", {hi.x, hi.y, hi.z}}});
        accessors.push_back({{"bufferView", nrm}, {"componentType", 5126}, {"count", count}, {"type", "VEC3"}});
        accessors.push_back({{"bufferView", uv}, {"componentType", 5126}, {"count", count}, {"type", "VEC2"}});
        accessors.push_back(
            {{"bufferView", idx}, {"componentType", 5125}, {"count", mesh.indices.size()}, {"type", "SCALAR"}});
        meshes.push_back({{"primitives",
                           {{{"attributes", {{"POSITION", a0}, {"NORMAL", a0 + 1}, {"TEXCOORD_0", a0 + 2}}},
                             {"indices", a0 + 3}}}}});
    }
    json nodes = json::array(), roots = json::array();
    for (size_t i = 0; i < _nodes.size(); ++i) {
        const Node& n = _nodes[i];
        json node = {{"name", n.name}};
        if (n.translation != glm::vec3(0)) node["translation"] = {n.translation.x, n.translation.y, n.translation.z};
        if (n.mesh >= 0) {
            node["mesh"] = n.mesh;
            // Name and material are kept on the node, so the mesh entry is completed here. That
            // works because addMeshNode() gives each mesh exactly one node.
            meshes[static_cast<size_t>(n.mesh)]["name"] = n.name;
            if (n.material >= 0) meshes[static_cast<size_t>(n.mesh)]["primitives"][0]["material"] = n.material;
        }
        if (!n.children.empty()) node["children"] = n.children;
        nodes.push_back(node);
        if (_parents[i] < 0) roots.push_back(i);
    }
    json materials = json::array();
    for (const Material& m : _materials) {
        const float r = linear(static_cast<float>((m.srgb >> 16) & 0xFF) / 255.0f);
        const float g = linear(static_cast<float>((m.srgb >> 8) & 0xFF) / 255.0f);
        const float b = linear(static_cast<float>(m.srgb & 0xFF) / 255.0f);
        json mat = {{"name", m.name},
                    {"pbrMetallicRoughness",
                     {{"baseColorFactor", {r, g, b, m.alpha}},
                      {"metallicFactor", m.metallic},
                      {"roughnessFactor", m.roughness}}}};
        // glTF treats a material as opaque by default and then ignores its alpha.
        if (m.alpha < 1) mat["alphaMode"] = "BLEND";
        materials.push_back(mat);
    }
    // Must come before byteLength is recorded, so that the buffer and its chunk agree on the size.
    pad(bin, 0);
    gltf["scene"] = 0;
    gltf["scenes"] = {{{"nodes", roots}}};
    gltf["nodes"] = nodes;
    if (!meshes.empty()) gltf["meshes"] = meshes;
    if (!materials.empty()) gltf["materials"] = materials;
    gltf["accessors"] = accessors;
    gltf["bufferViews"] = buffer_views;
    gltf["buffers"] = {{{"byteLength", bin.size()}}};

    // The JSON chunk is filled up with spaces, which a parser skips; zero bytes would not be valid
    // JSON.
    std::string text = gltf.dump();
    while (text.size() % 4 != 0) text.push_back(' ');
    const auto u32 = [](std::ofstream& out, uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    // Opened only once the JSON is complete, so an exception while building it leaves an existing
    // file as it was.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    u32(out, 0x46546C67u);  // "glTF"
    u32(out, 2);
    // 12 bytes of file header plus 8 per chunk header: 1024 bytes of text and 152 of data make
    // 1204.
    u32(out, static_cast<uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
    u32(out, static_cast<uint32_t>(text.size()));
    u32(out, 0x4E4F534Au);  // "JSON"
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    u32(out, static_cast<uint32_t>(bin.size()));
    u32(out, 0x004E4942u);  // "BIN"
    out.write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
    // Stream errors stick, so one test here also reports a failed write further up.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace vd::showcase_assets
