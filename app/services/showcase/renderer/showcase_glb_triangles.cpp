#include "services/showcase/renderer/showcase_glb_triangles.h"

#include "framework/values/json_nesting.h"

#include <nlohmann/json.hpp>

#include <glm/geometric.hpp>

#include <cstring>
#include <map>
#include <stdexcept>

namespace vd {
namespace {

constexpr uint32_t kMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kJsonChunk = 0x4E4F534A;
constexpr uint32_t kBinChunk = 0x004E4942;
constexpr int kFloat = 5126;
constexpr int kUnsignedByte = 5121;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kTriangles = 4;
// Far above any model we ship; a forged count must not allocate without limit.
constexpr uint64_t kMaxCorners = 16u * 1024u * 1024u;

[[noreturn]] void refuse(const std::string& what) {
    throw std::runtime_error("the model's meshes could not be read: " + what);
}

uint32_t readU32(const QByteArray& bytes, uint64_t at) {
    if (at + 4 > static_cast<uint64_t>(bytes.size())) refuse("truncated");
    uint32_t value = 0;
    std::memcpy(&value, bytes.constData() + at, 4);
    return value;
}

uint64_t number(const nlohmann::json& object, const char* key, uint64_t fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_number_unsigned()) refuse(std::string("bad ") + key);
    return it->get<uint64_t>();
}

const nlohmann::json& element(const nlohmann::json& root, const char* array, uint64_t index) {
    const auto it = root.find(array);
    if (it == root.end() || !it->is_array() || index >= it->size()) refuse(std::string("no ") + array);
    const nlohmann::json& item = (*it)[index];
    if (!item.is_object()) refuse(std::string("bad ") + array);
    return item;
}

struct Binary {
    const char* data = nullptr;
    uint64_t size = 0;
};

// The accessor's elements as (start, stride, count, component type), all inside the binary.
struct View {
    const char* start = nullptr;
    uint64_t stride = 0;
    uint64_t count = 0;
    int type = 0;
};

View accessorView(const nlohmann::json& root, const Binary& bin, uint64_t index, int components) {
    const nlohmann::json& accessor = element(root, "accessors", index);
    const int type = static_cast<int>(number(accessor, "componentType", 0));
    const uint64_t count = number(accessor, "count", 0);
    if (count > kMaxCorners) refuse("too many elements");
    const uint64_t componentBytes = type == kFloat || type == kUnsignedInt ? 4 : type == kUnsignedShort ? 2 : 1;
    const nlohmann::json& view = element(root, "bufferViews", number(accessor, "bufferView", UINT64_MAX));
    if (number(view, "buffer", 0) != 0) refuse("external buffer");
    const uint64_t viewOffset = number(view, "byteOffset", 0);
    const uint64_t viewLength = number(view, "byteLength", 0);
    const uint64_t elementBytes = componentBytes * static_cast<uint64_t>(components);
    const uint64_t stride = number(view, "byteStride", elementBytes);
    const uint64_t offset = number(accessor, "byteOffset", 0);
    if (stride < elementBytes || viewOffset > bin.size || viewLength > bin.size - viewOffset) refuse("bad view");
    if (count > 0 && offset + (count - 1) * stride + elementBytes > viewLength) refuse("accessor outside its view");
    return {bin.data + viewOffset + offset, stride, count, type};
}

uint32_t indexAt(const View& view, uint64_t i) {
    const char* p = view.start + i * view.stride;
    if (view.type == kUnsignedInt) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    if (view.type == kUnsignedShort) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    return static_cast<uint8_t>(*p);
}

std::vector<glm::vec3> meshCorners(const nlohmann::json& root, const Binary& bin, uint64_t meshIndex) {
    std::vector<glm::vec3> corners;
    const nlohmann::json& mesh = element(root, "meshes", meshIndex);
    const auto primitives = mesh.find("primitives");
    if (primitives == mesh.end() || !primitives->is_array()) return corners;
    for (const nlohmann::json& primitive : *primitives) {
        if (!primitive.is_object() || number(primitive, "mode", kTriangles) != kTriangles) continue;
        const auto attributes = primitive.find("attributes");
        if (attributes == primitive.end() || !attributes->is_object()) continue;
        const View positions = accessorView(root, bin, number(*attributes, "POSITION", UINT64_MAX), 3);
        if (positions.type != kFloat) refuse("positions are not floats");
        auto position = [&](uint64_t i) {
            if (i >= positions.count) refuse("index outside the positions");
            float xyz[3];
            std::memcpy(xyz, positions.start + i * positions.stride, sizeof xyz);
            return glm::vec3(xyz[0], xyz[1], xyz[2]);
        };
        if (primitive.contains("indices")) {
            const View indices = accessorView(root, bin, number(primitive, "indices", UINT64_MAX), 1);
            if (indices.type != kUnsignedInt && indices.type != kUnsignedShort && indices.type != kUnsignedByte)
                refuse("bad index type");
            if (corners.size() + indices.count > kMaxCorners) refuse("too many triangles");
            for (uint64_t i = 0; i + 2 < indices.count; i += 3)
                for (uint64_t k = 0; k < 3; ++k) corners.push_back(position(indexAt(indices, i + k)));
        } else {
            if (corners.size() + positions.count > kMaxCorners) refuse("too many triangles");
            for (uint64_t i = 0; i + 2 < positions.count; i += 3)
                for (uint64_t k = 0; k < 3; ++k) corners.push_back(position(i + k));
        }
    }
    return corners;
}

}  // namespace

std::vector<ShowcaseNodeTriangles> readShowcaseGlbTriangles(const QByteArray& glb) {
    if (readU32(glb, 0) != kMagic || readU32(glb, 4) != 2) refuse("not a glTF 2 binary");
    const uint64_t total = std::min<uint64_t>(readU32(glb, 8), static_cast<uint64_t>(glb.size()));
    nlohmann::json root;
    Binary bin;
    for (uint64_t at = 12; at + 8 <= total;) {
        const uint64_t length = readU32(glb, at);
        const uint32_t type = readU32(glb, at + 4);
        if (length > total - at - 8) refuse("chunk outside the file");
        const char* data = glb.constData() + at + 8;
        if (type == kJsonChunk && root.is_null()) {
            // A model's JSON nests a handful of levels; far deeper would overflow the stack.
            if (!jsonNestingWithin(std::string_view(data, length), 128)) refuse("JSON nested too deeply");
            root = nlohmann::json::parse(data, data + length, nullptr, false);
            if (root.is_discarded() || !root.is_object()) refuse("bad JSON");
        } else if (type == kBinChunk && !bin.data) {
            bin = {data, length};
        }
        at += 8 + length;
    }
    if (!root.is_object()) refuse("no JSON chunk");
    std::vector<ShowcaseNodeTriangles> nodes;
    const auto list = root.find("nodes");
    if (list == root.end() || !list->is_array()) return nodes;
    std::map<std::string, int> seen;
    for (const nlohmann::json& node : *list) {
        if (!node.is_object()) refuse("bad node");
        const auto name = node.find("name");
        const std::string text = name != node.end() && name->is_string() ? name->get<std::string>() : std::string();
        const int occurrence = seen[text]++;
        if (!node.contains("mesh")) continue;
        nodes.push_back({text, occurrence, meshCorners(root, bin, number(node, "mesh", UINT64_MAX))});
    }
    return nodes;
}

std::optional<double> showcaseRayHit(const glm::dvec3& origin, const glm::dvec3& direction,
                                     const std::vector<glm::vec3>& corners, const glm::dmat4& world) {
    std::optional<double> nearest;
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        const glm::dvec3 a(world * glm::dvec4(glm::dvec3(corners[i]), 1.0));
        const glm::dvec3 b(world * glm::dvec4(glm::dvec3(corners[i + 1]), 1.0));
        const glm::dvec3 c(world * glm::dvec4(glm::dvec3(corners[i + 2]), 1.0));
        // Möller–Trumbore, both faces.
        const glm::dvec3 e1 = b - a;
        const glm::dvec3 e2 = c - a;
        const glm::dvec3 p = glm::cross(direction, e2);
        const double det = glm::dot(e1, p);
        if (std::abs(det) < 1e-14) continue;
        const double inv = 1.0 / det;
        const glm::dvec3 s = origin - a;
        const double u = glm::dot(s, p) * inv;
        if (u < 0 || u > 1) continue;
        const glm::dvec3 q = glm::cross(s, e1);
        const double v = glm::dot(direction, q) * inv;
        if (v < 0 || u + v > 1) continue;
        const double t = glm::dot(e2, q) * inv;
        if (t > 0 && (!nearest || t < *nearest)) nearest = t;
    }
    return nearest;
}

}  // namespace vd
