/*
 * Reads a GLB held in memory into a scene of triangle meshes placed in scene space, with materials
 * and decoded pictures. Building a GlbReader splits the container into JSON and binary data and
 * gathers the buffers, which must happen before any look-up. scene() then decodes the materials,
 * walks the nodes while multiplying matrices downwards, and has emitMesh copy out the primitives.
 * Those copies go through floats and indices to accessor and viewBytes, which check offsets
 * against the bytes really present. Declared counts are charged to shared caps before memory is
 * taken.
 */
#include "engine/render3d/glb_loader.h"

#include "framework/values/json_nesting.h"
#include "engine/image/decode/srgb_decode.h"
#include "engine/render3d/glb_json.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace vd {
namespace {

constexpr uint32_t kMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kJsonChunk = 0x4E4F534A;
constexpr uint32_t kBinChunk = 0x004E4942;
// Codes of an accessor's componentType: floats() accepts the first alone, indices() the three
// unsigned ones.
constexpr int64_t kFloat = 5126;
constexpr int64_t kUnsignedByte = 5121;
constexpr int64_t kUnsignedShort = 5123;
constexpr int64_t kUnsignedInt = 5125;
// Far above any model we draw; forged counts must not allocate without limit.
constexpr uint64_t kMaxElements = uint64_t{1} << 24;
// What one scene walk may emit in all: without a scene every node is a root, so a node shared
// by many parents is emitted again for each of them, and many primitives may name one accessor.
// Each primitive is counted against these before its arrays are made.
constexpr uint64_t kMaxEmittedVertices = uint64_t{1} << 24;
// Twice the vertex cap, since triangles that share corners name a vertex more than once.
constexpr uint64_t kMaxEmittedIndices = uint64_t{1} << 25;
constexpr uint64_t kMaxEmittedMeshes = 1 << 14;
// Nodes without a mesh count here too. They take nothing from the caps above, so a graph of bare
// nodes reached over many paths is stopped by this one.
constexpr uint64_t kMaxNodeVisits = 1 << 20;
constexpr int kMaxJsonDepth = 128;
// A base-colour picture is drawn into bakes of at most 2048 pixels a side; what all the pictures of
// one model may decode to is capped too, and each picture is decoded once however many materials
// use it.
constexpr int64_t kMaxTexturePixels = int64_t{4096} * 4096;
// 67,108,864 pixels, such as four pictures of 4096 by 4096 or sixteen of 2048 by 2048.
constexpr int64_t kMaxModelTexturePixels = int64_t{4} * kMaxTexturePixels;

using glb::arrayOf;
using glb::entry;
using glb::fail;
using glb::json;
using glb::unsignedOf;

// The caller must have made sure that four bytes exist from at onwards. memcpy is used because the
// address need not be aligned for a uint32_t. The bytes are taken in host order, and GLB stores
// them little-endian.
uint32_t u32At(const QByteArray& bytes, uint64_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.constData() + at, 4);
    return value;
}

// A borrowed range: it owns nothing and is valid only while the byte array it points into is alive
// and unchanged.
struct Buffer {
    const char* data = nullptr;
    uint64_t size = 0;
};

double numberOf(const json& value) {
    if (!value.is_number()) fail("A number was expected.");
    const double v = value.get<double>();
    if (!std::isfinite(v)) fail("A number is not finite.");
    return v;
}

// An absent key, a value that is no array, a wrong length or an entry that is no number gives
// nullopt, and the callers then keep their default. A translation of two numbers thus leaves a
// node unmoved instead of refusing the file.
std::optional<std::vector<double>> numbers(const json& object, const char* key, size_t count) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->size() != count) return std::nullopt;
    std::vector<double> out;
    for (const json& v : *it) {
        if (!v.is_number()) return std::nullopt;
        out.push_back(numberOf(v));
    }
    return out;
}

// What stands before the comma is not looked at; the rest is decoded as Base64, so "AAAA" there
// gives three bytes. The abort option makes a stray character fail the decode instead of being
// skipped.
QByteArray dataUri(const std::string& uri) {
    const size_t comma = uri.find(',');
    if (comma == std::string::npos) fail("A data URI has no comma.");
    const QByteArray text = QByteArray::fromStdString(uri.substr(comma + 1));
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) fail("A data URI is not valid Base64.");
    return *decoded;
}

// A full matrix wins, and translation, rotation and scale are then ignored. Otherwise the result
// is T × R × S, so a vertex is scaled first and moved last: with scale 2 and a translation of 5
// along x, x = 1 lands at 2 + 5 = 7.
glm::dmat4 nodeMatrix(const json& node) {
    if (const auto m = numbers(node, "matrix", 16)) {
        glm::dmat4 out(1);
        // glTF stores the matrix column by column and glm indexes the column first, so the
        // translation in entries 12 to 14 ends up in out[3].
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) out[c][r] = (*m)[static_cast<size_t>(c * 4 + r)];
        return out;
    }
    glm::dmat4 out(1);
    if (const auto t = numbers(node, "translation", 3)) out[3] = glm::dvec4((*t)[0], (*t)[1], (*t)[2], 1);
    // glTF writes a quaternion as x, y, z, w while this constructor takes w first, hence entry 3
    // in front.
    if (const auto q = numbers(node, "rotation", 4))
        out = out * glm::dmat4(glm::mat3_cast(glm::dquat((*q)[3], (*q)[0], (*q)[1], (*q)[2])));
    if (const auto s = numbers(node, "scale", 3)) {
        glm::dmat4 scale(1);
        scale[0][0] = (*s)[0];
        scale[1][1] = (*s)[1];
        scale[2][2] = (*s)[2];
        out = out * scale;
    }
    return out;
}

// What the primitives emitted so far took of the caps above.
struct EmittedSoFar {
    uint64_t meshes = 0;
    uint64_t vertices = 0;
    uint64_t indices = 0;

    // The subtractions cannot wrap, because the totals are raised only after the check and so stay
    // within their caps. With 16,000,000 vertices taken, 777,216 more still fit and one above that
    // throws. A primitive with no vertices still uses up one mesh.
    void take(uint64_t vertexCount, uint64_t indexCount) {
        if (++meshes > kMaxEmittedMeshes || vertexCount > kMaxEmittedVertices - vertices ||
            indexCount > kMaxEmittedIndices - indices)
            fail("The model emits too many meshes.");
        vertices += vertexCount;
        indices += indexCount;
    }
};

}  // namespace

// readContainer fills document and bin, and loadBuffers then fills buffers from them. After that
// these must stay unchanged, since the pointers that viewBytes and accessor hand out lead into
// buffers.
struct GlbReader::Impl {
    json document;
    QByteArray bin;
    bool hasBin = false;
    // In the order of the JSON's "buffers", so a view's buffer number is an index into it.
    std::vector<QByteArray> buffers;
    // Keyed by image index. It is mutable because the const decodeImage fills it, so two threads
    // may not run scene() on one reader at once without a lock.
    mutable std::map<uint64_t, TexturePtr> decodedImages;
    // Width times height summed over the pictures decoded so far; it shrinks the budget of the
    // next one.
    mutable int64_t decodedPixels = 0;

    void readContainer(const QByteArray& bytes);
    void loadBuffers();
    std::vector<Material3D> materials() const;
    TexturePtr decodeImage(uint64_t imageIndex) const;
    Buffer viewBytes(uint64_t viewIndex) const;
    // Element i begins at start + i * stride. accessor() has already checked that count elements
    // fit, so the readers loop without further bounds checks.
    struct Elements {
        const char* start = nullptr;
        uint64_t stride = 0;
        uint64_t count = 0;
        int64_t componentType = 0;
    };
    Elements accessor(uint64_t index, uint64_t componentBytes, uint64_t components, bool packed) const;
    std::vector<float> floats(uint64_t accessorIndex, int components) const;
    std::vector<uint32_t> indices(uint64_t accessorIndex) const;
    uint64_t declaredCount(uint64_t accessorIndex) const;
    void emitMesh(const json& mesh, const glm::dmat4& matrix, std::vector<Mesh3D>& out, EmittedSoFar& emitted) const;
};

// Walks the chunks from byte 12, right behind the fixed header, going by the real number of bytes.
// Chunks of other types are stepped over, fewer than 8 bytes left at the end are ignored, and a
// later chunk of a known type replaces the earlier one.
void GlbReader::Impl::readContainer(const QByteArray& bytes) {
    if (bytes.size() < 12) fail("File too small for GLB.");
    if (u32At(bytes, 0) != kMagic) fail("Not a GLB file (bad magic). Only .glb is supported.");
    const uint64_t size = static_cast<uint64_t>(bytes.size());
    bool hasJson = false;
    for (uint64_t at = 12; size - at >= 8;) {
        const uint64_t length = u32At(bytes, at);
        const uint32_t type = u32At(bytes, at + 4);
        // The loop condition guarantees at + 8 <= size, so this subtraction cannot wrap.
        if (length > size - at - 8) fail("Truncated GLB chunk.");
        const char* data = bytes.constData() + at + 8;
        if (type == kJsonChunk) {
            const std::string_view text(data, length);
            // Depth is measured on the raw text, so the parser is not handed a document nested
            // beyond the limit.
            if (!jsonNestingWithin(text, kMaxJsonDepth)) fail("The GLB's JSON is nested too deeply.");
            // The last argument turns the parser's exceptions off: a syntax error comes back as a
            // discarded value and is refused with the reader's own exception.
            document = json::parse(text.begin(), text.end(), nullptr, false);
            if (document.is_discarded()) fail("The GLB's JSON chunk is not valid JSON.");
            if (!document.is_object()) fail("The GLB's JSON chunk is not an object.");
            hasJson = true;
        } else if (type == kBinChunk) {
            // mid() copies the chunk, so the reader does not need the caller's bytes to stay
            // alive.
            bin = bytes.mid(static_cast<qsizetype>(at + 8), static_cast<qsizetype>(length));
            hasBin = true;
        }
        // Chunks are padded to a multiple of four: a length of 5 steps 8 + 5 + 3 = 16 bytes, and a
        // length of 8 steps 16 as well.
        at += 8 + length + (4 - length % 4) % 4;
        // The last chunk may lack its padding, which puts at beyond size. The unsigned size - at
        // in the loop condition would then wrap to a huge number and the walk would read on.
        if (at > size) break;
    }
    if (!hasJson) fail("GLB has no JSON chunk.");
}

void GlbReader::Impl::loadBuffers() {
    for (const json& buffer : arrayOf(document, "buffers")) {
        if (!buffer.is_object()) fail("A buffer is not an object.");
        const auto uri = buffer.find("uri");
        if (uri == buffer.end()) {
            if (!hasBin) fail("Missing BIN chunk for buffer.");
            // Whatever its position in the list, a buffer without a URI stands for the BIN chunk.
            // QByteArray shares its data, so no bytes are copied here.
            buffers.push_back(bin);
        } else if (uri->is_string() && uri->get<std::string>().starts_with("data:")) {
            buffers.push_back(dataUri(uri->get<std::string>()));
        } else {
            fail("External buffer URIs are not supported (GLB only).");
        }
    }
}

Buffer GlbReader::Impl::viewBytes(uint64_t viewIndex) const {
    const json& view = entry(arrayOf(document, "bufferViews"), viewIndex, "bufferViews");
    const uint64_t bufferIndex = unsignedOf(view, "buffer", std::nullopt);
    if (bufferIndex >= buffers.size()) fail("A buffer view names a missing buffer.");
    const QByteArray& buffer = buffers[bufferIndex];
    const uint64_t offset = unsignedOf(view, "byteOffset", 0);
    const uint64_t length = unsignedOf(view, "byteLength", std::nullopt);
    const uint64_t size = static_cast<uint64_t>(buffer.size());
    // Comparing with size - offset avoids a sum of two file-given numbers that could wrap. In a
    // buffer of 100 bytes, offset 90 with length 20 fails because 20 > 10.
    if (offset > size || length > size - offset) fail("A buffer view reaches past the end of its buffer.");
    return {buffer.constData() + offset, length};
}

// Resolves an accessor to a checked range of elements without copying. The caller states the
// element's size, having checked componentType itself.
GlbReader::Impl::Elements GlbReader::Impl::accessor(uint64_t index, uint64_t componentBytes, uint64_t components,
                                                    bool packed) const {
    const json& acc = entry(arrayOf(document, "accessors"), index, "accessors");
    const json& views = arrayOf(document, "bufferViews");
    const uint64_t viewIndex = unsignedOf(acc, "bufferView", std::nullopt);
    const Buffer view = viewBytes(viewIndex);
    const uint64_t count = unsignedOf(acc, "count", std::nullopt);
    if (count > kMaxElements) fail("An accessor has too many elements.");
    const uint64_t elementBytes = componentBytes * components;
    // Indices are read tightly packed, so a byteStride on their view is not consulted. Elsewhere a
    // missing stride means elements that touch, 12 bytes apart for three floats.
    const uint64_t stride = packed ? elementBytes : unsignedOf(entry(views, viewIndex, "bufferViews"), "byteStride", elementBytes);
    // This also bounds the product below: 2^24 elements of 1024 bytes come to 2^34, far from
    // overflowing 64 bits.
    if (stride > 1024) fail("A buffer view has an unusable stride.");
    // Elements that overlap would let a few bytes stand for any number of vertices.
    if (stride < elementBytes)
        fail("A buffer view's stride of " + std::to_string(stride) + " bytes is shorter than its " +
             std::to_string(elementBytes) + "-byte elements.");
    const uint64_t offset = unsignedOf(acc, "byteOffset", 0);
    // Must come first, or view.size - offset below could wrap. The last element needs no gap
    // behind it: three 12-byte elements 16 bytes apart take 2 × 16 + 12 = 44 bytes.
    if (offset > view.size) fail("An accessor starts past the end of its buffer view.");
    // start + stride × (count − 1) + element ≤ view length, all in 64 bits and each term bounded.
    if (count > 0 && (count - 1) * stride + elementBytes > view.size - offset)
        fail("An accessor reads past the end of its buffer view.");
    return {view.data + offset, stride, count, 0};
}

std::vector<float> GlbReader::Impl::floats(uint64_t accessorIndex, int components) const {
    const json& acc = entry(arrayOf(document, "accessors"), accessorIndex, "accessors");
    const int64_t type = static_cast<int64_t>(unsignedOf(acc, "componentType", std::nullopt));
    if (type != kFloat) fail("Unexpected accessor componentType " + std::to_string(type) + " (want float).");
    const Elements e = accessor(accessorIndex, 4, static_cast<uint64_t>(components), false);
    std::vector<float> out(e.count * static_cast<uint64_t>(components));
    // Gathers the elements without the gaps of an interleaved view: with stride 32 and three
    // components it takes bytes 0 to 11, then 32 to 43.
    for (uint64_t i = 0; i < e.count; ++i)
        std::memcpy(out.data() + i * components, e.start + i * e.stride, static_cast<size_t>(components) * 4);
    return out;
}

std::vector<uint32_t> GlbReader::Impl::indices(uint64_t accessorIndex) const {
    const json& acc = entry(arrayOf(document, "accessors"), accessorIndex, "accessors");
    const int64_t type = static_cast<int64_t>(unsignedOf(acc, "componentType", std::nullopt));
    // Zero marks a type that cannot be an index and is refused on the next line.
    const uint64_t bytes = type == kUnsignedInt ? 4 : type == kUnsignedShort ? 2 : type == kUnsignedByte ? 1 : 0;
    if (bytes == 0) fail("Unsupported index componentType " + std::to_string(type) + ".");
    const Elements e = accessor(accessorIndex, bytes, 1, true);
    std::vector<uint32_t> out(e.count);
    for (uint64_t i = 0; i < e.count; ++i) {
        const char* p = e.start + i * bytes;
        if (bytes == 4) {
            std::memcpy(&out[i], p, 4);
        } else if (bytes == 2) {
            uint16_t v;
            std::memcpy(&v, p, 2);
            out[i] = v;
        } else {
            // Goes through uint8_t because char may be signed, and a byte of 200 would then widen
            // to a huge index.
            out[i] = static_cast<uint8_t>(*p);
        }
    }
    return out;
}

// Decodes a picture once per reader and answers repeats from decodedImages. The bytes come from a
// data URI or a buffer view; when both are there, the data URI is used.
TexturePtr GlbReader::Impl::decodeImage(uint64_t imageIndex) const {
    if (const auto known = decodedImages.find(imageIndex); known != decodedImages.end()) return known->second;
    const json& image = entry(arrayOf(document, "images"), imageIndex, "images");
    QByteArray encoded;
    const auto uri = image.find("uri");
    if (uri != image.end() && uri->is_string() && uri->get<std::string>().starts_with("data:")) {
        encoded = dataUri(uri->get<std::string>());
    } else if (image.contains("bufferView")) {
        const Buffer view = viewBytes(unsignedOf(image, "bufferView", std::nullopt));
        encoded = QByteArray(view.data, static_cast<qsizetype>(view.size));
    } else {
        fail("External image URIs are not supported (GLB only).");
    }
    // One picture may take 16,777,216 pixels, or what the model has left if that is less: with
    // three and a half such pictures decoded, 8,388,608 remain.
    const int64_t budget = std::min(kMaxTexturePixels, kMaxModelTexturePixels - decodedPixels);
    if (budget <= 0) fail("The model's pictures are too large.");
    TexturePtr texture;
    try {
        texture = TexturePixels::fromImage(decodeImageSrgbSync(encoded, DecodeOptions{.maxPixels = budget}));
    } catch (const ImageDecodeError& error) {
        // Rethrown as the reader's own exception, so callers need not know the decoder's error
        // type.
        fail(std::string("A base-colour picture did not decode: ") + error.what());
    }
    // Widened before multiplying, so the product is formed in 64 bits.
    if (texture) decodedPixels += int64_t{texture->width} * texture->height;
    // A null texture is stored too, so the same picture is not decoded again.
    decodedImages[imageIndex] = texture;
    return texture;
}

// Makes one material per JSON entry and skips none, because primitives refer to them by position.
std::vector<Material3D> GlbReader::Impl::materials() const {
    std::vector<Material3D> out;
    for (const json& m : arrayOf(document, "materials")) {
        if (!m.is_object()) fail("A material is not an object.");
        Material3D material;
        const auto name = m.find("name");
        if (name != m.end() && name->is_string()) material.name = name->get<std::string>();
        const auto pbr = m.find("pbrMetallicRoughness");
        if (pbr != m.end() && pbr->is_object()) {
            // A factor left out counts as 1.0, glTF's default. One that is present but no number
            // refuses the file, unlike a malformed baseColorFactor, which is ignored.
            material.metallic = pbr->contains("metallicFactor") ? numberOf((*pbr)["metallicFactor"]) : 1.0;
            material.roughness = pbr->contains("roughnessFactor") ? numberOf((*pbr)["roughnessFactor"]) : 1.0;
            if (const auto f = numbers(*pbr, "baseColorFactor", 4)) {
                // Maps 0..1 to 0..255 with rounding, so 0.5 gives 127.5 and then 128; values
                // outside the range are clamped before the cast.
                auto channel = [](double v) { return static_cast<uint32_t>(std::clamp(std::round(v * 255), 0.0, 255.0)); };
                // glTF lists red, green, blue, alpha, while argb has alpha on top: 1, 0.5, 0, 1
                // becomes 0xFFFF8000.
                material.argb = channel((*f)[3]) << 24 | channel((*f)[0]) << 16 | channel((*f)[1]) << 8 | channel((*f)[2]);
            }
            const auto texture = pbr->find("baseColorTexture");
            if (texture != pbr->end() && texture->is_object()) {
                const json& t = entry(arrayOf(document, "textures"), unsignedOf(*texture, "index", std::nullopt), "textures");
                material.pixels = decodeImage(unsignedOf(t, "source", std::nullopt));
            }
        }
        out.push_back(std::move(material));
    }
    return out;
}

// Reads the count from the JSON alone, which lets emitMesh charge the caps before floats() and
// indices() allocate.
uint64_t GlbReader::Impl::declaredCount(uint64_t accessorIndex) const {
    return unsignedOf(entry(arrayOf(document, "accessors"), accessorIndex, "accessors"), "count", std::nullopt);
}

// Appends one Mesh3D per triangle primitive, with matrix already applied to its vertices. A throw
// may leave earlier primitives in out, so out is of use only when the call returns.
void GlbReader::Impl::emitMesh(const json& mesh, const glm::dmat4& matrix, std::vector<Mesh3D>& out,
                               EmittedSoFar& emitted) const {
    const glm::dmat3 linear(matrix);
    const auto primitives = mesh.find("primitives");
    if (primitives == mesh.end() || !primitives->is_array()) return;
    for (const json& primitive : *primitives) {
        if (!primitive.is_object()) fail("A primitive is not an object.");
        // An absent mode means triangles, whose code is 4; strips, fans, lines and points are
        // refused.
        if (primitive.contains("mode") && unsignedOf(primitive, "mode", 4) != 4)
            fail("Only triangle primitives are supported.");
        const auto attributes = primitive.find("attributes");
        // A primitive without positions has nothing to draw; it is passed over before being
        // counted.
        if (attributes == primitive.end() || !attributes->is_object() || !attributes->contains("POSITION")) continue;
        const uint64_t position = unsignedOf(*attributes, "POSITION", std::nullopt);
        const uint64_t declaredVertices = declaredCount(position);
        emitted.take(declaredVertices, primitive.contains("indices")
                                           ? declaredCount(unsignedOf(primitive, "indices", std::nullopt))
                                           : declaredVertices);
        Mesh3D out3;
        out3.positions = floats(position, 3);
        const size_t vertices = out3.vertexCount();
        for (size_t i = 0; i < vertices; ++i) {
            float* p = out3.positions.data() + i * 3;
            // The fourth coordinate of 1 makes the matrix's translation take effect.
            const glm::dvec4 placed = matrix * glm::dvec4(p[0], p[1], p[2], 1);
            p[0] = static_cast<float>(placed.x), p[1] = static_cast<float>(placed.y), p[2] = static_cast<float>(placed.z);
        }
        if (attributes->contains("NORMAL")) {
            out3.normals = floats(unsignedOf(*attributes, "NORMAL", std::nullopt), 3);
            for (size_t i = 0; i + 2 < out3.normals.size(); i += 3) {
                float* n = out3.normals.data() + i;
                // linear is the matrix without its translation, so moving a node does not tilt its
                // normals. Scaling changes their length, hence the division; a normal of length
                // zero is kept as it is, since dividing would give NaN.
                glm::dvec3 turned = linear * glm::dvec3(n[0], n[1], n[2]);
                const double length = glm::length(turned);
                if (length > 0) turned /= length;
                n[0] = static_cast<float>(turned.x), n[1] = static_cast<float>(turned.y), n[2] = static_cast<float>(turned.z);
            }
        }
        if (attributes->contains("TEXCOORD_0")) out3.uvs = floats(unsignedOf(*attributes, "TEXCOORD_0", std::nullopt), 2);
        if (primitive.contains("indices")) {
            out3.indices = indices(unsignedOf(primitive, "indices", std::nullopt));
        } else {
            out3.indices.resize(vertices);
            // Without indices the vertices are taken in order, three to a triangle, so later code
            // can rely on an index list in both cases.
            for (size_t i = 0; i < vertices; ++i) out3.indices[i] = static_cast<uint32_t>(i);
        }
        // Holds for the rest of the program that an index may be used on positions unchecked: with
        // 24 vertices, 23 passes and 24 throws.
        for (uint32_t index : out3.indices)
            if (index >= vertices)
                fail("Index " + std::to_string(index) + " is outside the primitive's " + std::to_string(vertices) + " vertices.");
        const auto material = primitive.find("material");
        // -1 stands for no usable material: absent, not a whole number, or too large for an int.
        // Whether the index exists in the material list is settled in scene().
        out3.materialIndex = material != primitive.end() && material->is_number_unsigned() &&
                                     material->get<uint64_t>() < static_cast<uint64_t>(std::numeric_limits<int>::max())
                                 ? static_cast<int>(material->get<uint64_t>())
                                 : -1;
        out.push_back(std::move(out3));
    }
}

// The order matters: loadBuffers needs the JSON and the BIN chunk that readContainer finds. A
// throw from either leaves no reader behind.
GlbReader::GlbReader(const QByteArray& bytes) : _impl(std::make_unique<Impl>()) {
    _impl->readContainer(bytes);
    _impl->loadBuffers();
}

// Defined here because unique_ptr can only delete Impl where its full definition is visible.
GlbReader::~GlbReader() = default;

size_t GlbReader::nodeCount() const {
    return arrayOf(_impl->document, "nodes").size();
}

std::string GlbReader::nodeName(size_t node) const {
    const json& n = entry(arrayOf(_impl->document, "nodes"), node, "nodes");
    const auto name = n.find("name");
    return name != n.end() && name->is_string() ? name->get<std::string>() : std::string();
}

// The index is returned as the file states it; meshPrimitives checks it against the mesh list.
std::optional<size_t> GlbReader::nodeMesh(size_t node) const {
    const json& n = entry(arrayOf(_impl->document, "nodes"), node, "nodes");
    if (!n.contains("mesh")) return std::nullopt;
    return static_cast<size_t>(unsignedOf(n, "mesh", std::nullopt));
}

// Places the mesh by the given matrix alone, without looking at any node. The caps start afresh
// with each call, and materialIndex may still be -1 or beyond the material list.
std::vector<Mesh3D> GlbReader::meshPrimitives(size_t mesh, const glm::dmat4& matrix) const {
    std::vector<Mesh3D> out;
    EmittedSoFar emitted;
    _impl->emitMesh(entry(arrayOf(_impl->document, "meshes"), mesh, "meshes"), matrix, out, emitted);
    return out;
}

Scene3D GlbReader::scene() const {
    const json& doc = _impl->document;
    const json& nodes = arrayOf(doc, "nodes");
    const json& meshes = arrayOf(doc, "meshes");
    Scene3D scene;
    scene.materials = _impl->materials();
    std::vector<size_t> roots;
    const json& scenes = arrayOf(doc, "scenes");
    // With no scene listed, children are roots as well, so a child is emitted once on its own and
    // once more under its parent.
    if (scenes.empty()) {
        for (size_t i = 0; i < nodes.size(); ++i) roots.push_back(i);
    } else {
        const json& chosen = entry(scenes, unsignedOf(doc, "scene", 0), "scenes");
        for (const json& n : arrayOf(chosen, "nodes")) {
            if (!n.is_number_unsigned()) fail("A scene's node is not an index.");
            roots.push_back(n.get<uint64_t>());
        }
    }
    std::vector<Mesh3D> emitted;
    EmittedSoFar counted;
    uint64_t visits = 0;
    // Marks the nodes between the root and the current one, not those seen before. A node shared
    // by two parents is therefore allowed, while one that reaches itself is refused.
    std::vector<char> onPath(nodes.size(), 0);
    // Depth first with an explicit stack, so a deep chain cannot overflow the call stack.
    struct Frame {
        size_t node;
        glm::dmat4 matrix;
        size_t nextChild;
    };
    for (size_t root : roots) {
        std::vector<Frame> stack;
        // Emits a node's mesh on the way down, before its children. entry() must run first, as it
        // proves that node is a valid index into onPath.
        auto enter = [&](size_t node, const glm::dmat4& parent) {
            const json& n = entry(nodes, node, "nodes");
            if (onPath[node]) fail("The model's node graph has a cycle.");
            if (++visits > kMaxNodeVisits) fail("The model's node graph is too large.");
            onPath[node] = 1;
            const glm::dmat4 m = parent * nodeMatrix(n);
            if (n.contains("mesh"))
                _impl->emitMesh(entry(meshes, unsignedOf(n, "mesh", std::nullopt), "meshes"), m, emitted, counted);
            stack.push_back({node, m, 0});
        };
        enter(root, glm::dmat4(1));
        while (!stack.empty()) {
            Frame& top = stack.back();
            const json& children = arrayOf(nodes[top.node], "children");
            if (top.nextChild >= children.size()) {
                // Leaving the node clears its mark, so another branch or a later root may enter it
                // again.
                onPath[top.node] = 0;
                stack.pop_back();
                continue;
            }
            // The position moves on before the child is entered, so the walk resumes with the next
            // sibling when the child's frame is popped.
            const json& child = children[top.nextChild++];
            if (!child.is_number_unsigned()) fail("A node's child is not an index.");
            // Taken by value because enter() pushes onto the stack, whose growth can leave top
            // dangling; top may not be used after that call.
            const glm::dmat4 parent = top.matrix;
            enter(child.get<uint64_t>(), parent);
        }
    }
    if (emitted.empty()) fail("No triangle meshes found in the model.");
    // Guarantees at least one material, so last below is never negative.
    if (scene.materials.empty()) scene.materials.push_back(Material3D{.name = "default"});
    const int last = static_cast<int>(scene.materials.size()) - 1;
    double lo[3] = {INFINITY, INFINITY, INFINITY};
    double hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (Mesh3D& mesh : emitted) {
        // Meshes without a valid material get the last one: with three materials, both -1 and 7
        // become 2. Every mesh of the scene thus has a usable index.
        if (mesh.materialIndex < 0 || mesh.materialIndex > last) mesh.materialIndex = last;
        // Positions already carry their node's matrix, so the bounds are in scene space and span
        // all meshes together.
        for (size_t i = 0; i + 2 < mesh.positions.size(); i += 3)
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], static_cast<double>(mesh.positions[i + a]));
                hi[a] = std::max(hi[a], static_cast<double>(mesh.positions[i + a]));
            }
        scene.meshes.push_back(std::make_shared<const Mesh3D>(std::move(mesh)));
    }
    scene.boundsMin = {lo[0], lo[1], lo[2]};
    scene.boundsMax = {hi[0], hi[1], hi[2]};
    scene.serial = nextRender3dSerial();
    return scene;
}

// The reader lives only for this call; the meshes hold their own copies of the vertex data and do
// not point into its buffers.
ScenePtr loadGlbScene(const QByteArray& bytes) {
    const GlbReader reader(bytes);
    return std::make_shared<const Scene3D>(reader.scene());
}

}  // namespace vd
