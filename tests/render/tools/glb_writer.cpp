#include "glb_writer.h"

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace vd::test {
namespace {

using nlohmann::json;

constexpr uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kGlbVersion = 2;
constexpr uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr uint32_t kBinChunk = 0x004E4942;   // "BIN\0"
constexpr int kFloat = 5126;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

template <typename T>
void append(std::vector<uint8_t>& bin, const std::vector<T>& values) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(values.data());
    bin.insert(bin.end(), bytes, bytes + values.size() * sizeof(T));
}

json bufferView(size_t offset, size_t length, int target) {
    return {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", length}, {"target", target}};
}

json positionBounds(const std::vector<glm::vec3>& positions, bool takeMax) {
    glm::vec3 bound = positions.front();
    for (const glm::vec3& p : positions) bound = takeMax ? glm::max(bound, p) : glm::min(bound, p);
    return {bound.x, bound.y, bound.z};
}

json describe(const RoundedBoxMesh& mesh, const GlbMaterial& material, size_t binLength) {
    const size_t vertexBytes = mesh.positions.size() * sizeof(glm::vec3);
    const size_t indexBytes = mesh.indices.size() * sizeof(uint32_t);
    const auto count = mesh.positions.size();
    json accessors = json::array({
        {{"bufferView", 0},
         {"componentType", kFloat},
         {"count", count},
         {"type", "VEC3"},
         {"min", positionBounds(mesh.positions, false)},
         {"max", positionBounds(mesh.positions, true)}},
        {{"bufferView", 1}, {"componentType", kFloat}, {"count", count}, {"type", "VEC3"}},
        {{"bufferView", 2}, {"componentType", kUnsignedInt}, {"count", mesh.indices.size()}, {"type", "SCALAR"}},
    });
    json pbr = {
        {"baseColorFactor", {material.baseColor.r, material.baseColor.g, material.baseColor.b, material.baseColor.a}},
        {"metallicFactor", material.metallic},
        {"roughnessFactor", material.roughness}};
    json primitive = {{"attributes", {{"POSITION", 0}, {"NORMAL", 1}}}, {"indices", 2}, {"material", 0}};
    return {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", json::array({{{"nodes", {0}}}})},
        {"nodes", json::array({{{"mesh", 0}}})},
        {"meshes", json::array({{{"primitives", json::array({primitive})}}})},
        {"materials", json::array({{{"name", material.name}, {"pbrMetallicRoughness", pbr}}})},
        {"buffers", json::array({{{"byteLength", binLength}}})},
        {"bufferViews",
         json::array({bufferView(0, vertexBytes, kArrayBuffer), bufferView(vertexBytes, vertexBytes, kArrayBuffer),
                      bufferView(2 * vertexBytes, indexBytes, kElementArrayBuffer)})},
        {"accessors", accessors},
    };
}

void padTo4(std::vector<uint8_t>& bytes, uint8_t fill) {
    while (bytes.size() % 4 != 0) bytes.push_back(fill);
}

void writeWord(std::ofstream& out, uint32_t word) {
    out.write(reinterpret_cast<const char*>(&word), sizeof word);  // glTF is little-endian
}

void writeChunk(std::ofstream& out, uint32_t type, const std::vector<uint8_t>& payload) {
    writeWord(out, static_cast<uint32_t>(payload.size()));
    writeWord(out, type);
    out.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
}

}  // namespace

void writeGlb(const std::string& path, const RoundedBoxMesh& mesh, const GlbMaterial& material) {
    if (mesh.positions.empty() || mesh.normals.size() != mesh.positions.size())
        throw std::runtime_error("glb: mesh needs one normal per position");
    std::vector<uint8_t> bin;
    append(bin, mesh.positions);
    append(bin, mesh.normals);
    append(bin, mesh.indices);
    const std::string text = describe(mesh, material, bin.size()).dump();
    std::vector<uint8_t> jsonBytes(text.begin(), text.end());
    padTo4(jsonBytes, ' ');
    padTo4(bin, 0);

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("glb: cannot open " + path);
    const size_t total = 12 + 8 + jsonBytes.size() + 8 + bin.size();
    writeWord(out, kGlbMagic);
    writeWord(out, kGlbVersion);
    writeWord(out, static_cast<uint32_t>(total));
    writeChunk(out, kJsonChunk, jsonBytes);
    writeChunk(out, kBinChunk, bin);
    if (!out.flush()) throw std::runtime_error("glb: cannot write " + path);
}

}  // namespace vd::test
