/*
 * Refuses a GLB model whose structure or size the GPU loader should not be given, before that
 * loader sees it. checkGlbForGpuLoader splits the file into chunks, parses the JSON, and runs
 * GpuLoaderCheck over it. That class works upward: buffer, views, accessors and images, then
 * materials and meshes, and last the node tree, where the cost of every drawn mesh is summed. Each
 * stage indexes tables filled by earlier ones, so the order matters. A failed check ends in fail,
 * and the code after it relies on fail not returning.
 */
#include "engine/render3d/glb_gpu_check.h"

#include "engine/render3d/glb_json.h"
#include "framework/values/json_nesting.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace vd {
namespace {

using glb::arrayOf;
using glb::entry;
using glb::fail;
using glb::json;
using glb::unsignedOf;

constexpr uint32_t kGlbMagic = 0x46546C67;       // "glTF"
constexpr uint32_t kJsonChunkType = 0x4E4F534A;  // "JSON"
constexpr uint32_t kBinChunkType = 0x004E4942;   // "BIN"
constexpr uint64_t kHeaderBytes = 12;
constexpr uint64_t kChunkHeaderBytes = 8;
constexpr int kMaxDocumentDepth = 64;
// The largest device model holds some 34,000 vertices and 160,000 indices in 13 nodes. What the
// loader uploads and derives (tangents, trivial indices) is counted for every node that draws a
// mesh, as it walks them.
constexpr uint64_t kMaxListEntries = 1 << 14;
constexpr uint64_t kMaxDrawnVertices = 1 << 20;
// Also the longest single accessor allowed. With strides of at most 252 bytes, count times stride
// then stays near a billion and cannot wrap in 64 bits.
constexpr uint64_t kMaxDrawnIndices = 1 << 22;
constexpr uint64_t kMaxDrawnPrimitives = 1 << 12;
constexpr uint64_t kMaxWalkedNodes = 1 << 14;
constexpr int kMaxNodeDepth = 32;
constexpr uint64_t kMaxStride = 252;
constexpr size_t kMaxImages = 64;
constexpr qint64 kMaxImagePixels = qint64{4096} * 4096;
// Enough for two pictures of the largest size.
constexpr qint64 kMaxModelImagePixels = 2 * kMaxImagePixels;

// The vertex attributes the loader is given, with the components each must have (0: three or
// four); skins and further coordinate sets are not drawn here.
struct KnownAttribute {
    std::string_view name;
    uint64_t components;
};
constexpr KnownAttribute kAttributes[] = {{"POSITION", 3},   {"NORMAL", 3},     {"TANGENT", 4},
                                          {"TEXCOORD_0", 2}, {"TEXCOORD_1", 2}, {"COLOR_0", 0}};

// Reads in the host's byte order, which matches GLB's little-endian fields on a little-endian
// machine. There is no bounds check: the caller must know that four bytes exist at the position.
// The copy avoids an unaligned read.
uint32_t u32In(const QByteArray& bytes, uint64_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.constData() + at, 4);
    return value;
}

// The chunks where cgltf finds them: the JSON right after the header, the binary right after
// the JSON's stated length.
struct Chunks {
    std::string_view json;
    const char* bin = nullptr;
    uint64_t binBytes = 0;
};

Chunks chunksOf(const QByteArray& bytes) {
    const uint64_t size = static_cast<uint64_t>(bytes.size());
    // Twenty bytes cover the header and the first chunk's header, so the fixed reads below stay
    // inside the file and size - jsonAt cannot go below zero.
    if (size < kHeaderBytes + kChunkHeaderBytes) fail("File too small for GLB.");
    if (u32In(bytes, 0) != kGlbMagic) fail("Not a GLB file (bad magic). Only .glb is supported.");
    if (u32In(bytes, 4) != 2) fail("Only version 2 of GLB is supported.");
    if (u32In(bytes, 8) != size) fail("The GLB's stated length is not its size.");
    const uint64_t jsonBytes = u32In(bytes, kHeaderBytes);
    if (u32In(bytes, kHeaderBytes + 4) != kJsonChunkType) fail("The GLB does not start with its JSON chunk.");
    const uint64_t jsonAt = kHeaderBytes + kChunkHeaderBytes;
    if (jsonBytes > size - jsonAt) fail("Truncated GLB chunk.");
    if (jsonBytes % 4 != 0) fail("The GLB's JSON chunk is not padded to 4 bytes.");
    Chunks chunks{std::string_view(bytes.constData() + jsonAt, jsonBytes)};
    // With 100 bytes of JSON the binary chunk's header is at 120 and its data at 128. Fewer than 8
    // bytes left over means no binary chunk; bin stays null, and readBuffer refuses a model that
    // declares a buffer anyway.
    const uint64_t binAt = jsonAt + jsonBytes;
    if (size - binAt < kChunkHeaderBytes) return chunks;
    const uint64_t binBytes = u32In(bytes, binAt);
    if (u32In(bytes, binAt + 4) != kBinChunkType) fail("The GLB's second chunk is not its binary chunk.");
    if (binBytes > size - binAt - kChunkHeaderBytes) fail("Truncated GLB chunk.");
    chunks.bin = bytes.constData() + binAt + kChunkHeaderBytes;
    chunks.binBytes = binBytes;
    return chunks;
}

// The JSON as both readers see it: a key given twice could mean one thing here and another there.
json documentOf(std::string_view text) {
    // Checked on the raw text before a document is built. The limit also bounds the recursion of
    // checkTextureReferences.
    if (!jsonNestingWithin(text, kMaxDocumentDepth)) fail("The GLB's JSON is nested too deeply.");
    // One set of keys for each object still open, innermost last. An inner object may reuse an
    // outer key, as in {"a":{"a":1}}, while {"a":1,"a":2} is marked. This has to be watched during
    // the parse, since the finished document keeps one value for a key.
    std::vector<std::set<std::string>> keys;
    bool repeated = false;
    const json::parser_callback_t watch = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) keys.emplace_back();
        if (event == json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
        if (event == json::parse_event_t::key && !keys.empty() && !keys.back().insert(parsed.get<std::string>()).second)
            repeated = true;
        return true;
    };
    // The last argument turns parser exceptions off, so bad text yields a discarded document and
    // gets the message below.
    json document = json::parse(text.begin(), text.end(), watch, false);
    if (document.is_discarded()) fail("The GLB's JSON chunk is not valid JSON.");
    if (repeated) fail("The GLB's JSON gives a key twice in one object.");
    if (!document.is_object()) fail("The GLB's JSON chunk is not an object.");
    return document;
}

// Extensions on what holds data name decoders (meshes, pictures) the loader would run unchecked.
void refuseExtensions(const json& object, const char* what) {
    const auto it = object.find("extensions");
    // An empty "extensions" object names nothing and passes. Anything other than an object is
    // refused too, with the word itself in place of an extension's name.
    if (it == object.end() || (it->is_object() && it->empty())) return;
    const std::string name = it->is_object() ? it->begin().key() : std::string("extensions");
    fail(std::string("A ") + what + " carries the extension \"" + name + "\", which is not read here.");
}

// Zero means an unknown type. readAccessors refuses it before the alignment test, which divides by
// this number.
uint64_t componentBytesOf(uint64_t componentType) {
    switch (componentType) {
        case 5120:
        case 5121: return 1;
        case 5122:
        case 5123: return 2;
        case 5125:
        case 5126: return 4;
        default: return 0;
    }
}

// The type's name; empty when it has none.
std::string typeOf(const json& accessor) {
    const auto type = accessor.find("type");
    return type != accessor.end() && type->is_string() ? type->get<std::string>() : std::string();
}

uint64_t componentsOf(const std::string& type) {
    static const std::map<std::string, uint64_t> known{{"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4},
                                                      {"MAT2", 4},   {"MAT3", 9}, {"MAT4", 16}};
    const auto found = known.find(type);
    return found == known.end() ? 0 : found->second;
}

// As cgltf sizes an element: the columns of small matrices are padded to 4 bytes.
uint64_t elementBytesOf(const std::string& type, uint64_t componentBytes) {
    // Two columns of two 1-byte components take 2 × 4 = 8 bytes instead of 4. A MAT3 takes 3 × 4 =
    // 12 with 1-byte components and 3 × 8 = 24 with 2-byte ones. Larger components need no
    // padding.
    if (type == "MAT2" && componentBytes == 1) return 8;
    if (type == "MAT3" && componentBytes <= 2) return 12 * componentBytes;
    return componentsOf(type) * componentBytes;
}

// The bytes fill the low end of a zeroed value on a little-endian machine: 34 12 in hexadecimal
// reads as 0x1234. At most 4 bytes fit, so callers pass the size of a single index.
uint64_t unsignedAt(const char* at, uint64_t bytes) {
    uint32_t value = 0;
    std::memcpy(&value, at, bytes);
    return value;
}

struct View {
    const char* data = nullptr;
    uint64_t offset = 0;  // in the buffer
    uint64_t length = 0;
    uint64_t stride = 0;  // 0 when the view names none
};

// A checked accessor: start plus count elements at this stride lies inside its view. The stride is
// the one in effect, never 0, and start points into the file's bytes.
struct Accessor {
    uint64_t count = 0;
    uint64_t components = 0;
    uint64_t componentType = 0;
    uint64_t elementBytes = 0;
    uint64_t stride = 0;
    const char* start = nullptr;
    bool sparse = false;
};

// What drawing a mesh once makes the loader upload.
struct Drawn {
    uint64_t vertices = 0;
    uint64_t indices = 0;
    uint64_t primitives = 0;
};

// Keeps a reference to the document and pointers into the file, so both must outlive it. The
// vectors follow the order of the JSON lists, so an index in the file is also an index here once
// it has passed its range check.
class GpuLoaderCheck {
  public:
    GpuLoaderCheck(const json& document, const Chunks& chunks) : _document(document), _chunks(chunks) {}

    void run() {
        if (!arrayOf(_document, "skins").empty()) fail("The model has skins, which a device model does not.");
        readBuffer();
        readViews();
        readAccessors();
        readImages();
        checkTextures();
        for (const json& material : listOf("materials")) checkTextureReferences(material);
        for (const json& mesh : listOf("meshes")) {
            if (!mesh.is_object()) fail("A mesh is not an object.");
            _meshes.push_back(checkMesh(mesh));
        }
        walkScene();
    }

  private:
    const json& listOf(const char* key) const {
        const json& list = arrayOf(_document, key);
        // Caps the work of each pass over a list at 16,384 entries, whatever the file claims.
        if (list.size() > kMaxListEntries) fail(std::string("The model lists too many \"") + key + "\".");
        return list;
    }

    void readBuffer() {
        const json& buffers = arrayOf(_document, "buffers");
        if (buffers.size() > 1) fail("The model keeps data outside its binary chunk.");
        // A model without a buffer passes here, but _hasBuffer stays false and any buffer view is
        // then refused.
        if (buffers.empty()) return;
        const json& buffer = entry(buffers, 0, "buffers");
        refuseExtensions(buffer, "buffer");
        if (buffer.contains("uri")) fail("The model names a file outside itself (a buffer's \"uri\").");
        if (!_chunks.bin) fail("Missing BIN chunk for buffer.");
        _bufferBytes = unsignedOf(buffer, "byteLength", std::nullopt);
        // The chunk may be longer than the buffer, for instance through padding: 10 bytes in a
        // 12-byte chunk pass. Views are later measured against the buffer's length, not the
        // chunk's.
        if (_bufferBytes > _chunks.binBytes) fail("The buffer is longer than the model's binary chunk.");
        _hasBuffer = true;
    }

    void readViews() {
        for (const json& item : listOf("bufferViews")) {
            if (!item.is_object()) fail("A buffer view is not an object.");
            refuseExtensions(item, "buffer view");
            if (!_hasBuffer || unsignedOf(item, "buffer", std::nullopt) != 0) fail("A buffer view names a missing buffer.");
            View view;
            view.offset = unsignedOf(item, "byteOffset", 0);
            view.length = unsignedOf(item, "byteLength", std::nullopt);
            // Subtracting after the first test avoids offset + length, which could wrap around for
            // huge values. In a 100-byte buffer, offset 80 with length 30 fails because only 20
            // bytes remain.
            if (view.offset > _bufferBytes || view.length > _bufferBytes - view.offset)
                fail("A buffer view reaches past the end of its buffer.");
            view.data = _chunks.bin + view.offset;
            if (item.contains("byteStride")) {
                view.stride = unsignedOf(item, "byteStride", std::nullopt);
                if (view.stride < 4 || view.stride > kMaxStride || view.stride % 4 != 0)
                    fail("A buffer view has an unusable stride.");
            }
            _views.push_back(view);
        }
    }

    // Usable once readViews has finished. The reference points into _views, which does not grow
    // after that.
    const View& viewAt(const json& object) const {
        const uint64_t index = unsignedOf(object, "bufferView", std::nullopt);
        if (index >= _views.size()) fail("Index " + std::to_string(index) + " is outside \"bufferViews\".");
        return _views[index];
    }

    void readAccessors() {
        for (const json& item : listOf("accessors")) {
            if (!item.is_object()) fail("An accessor is not an object.");
            refuseExtensions(item, "accessor");
            Accessor accessor;
            accessor.componentType = unsignedOf(item, "componentType", std::nullopt);
            const uint64_t componentBytes = componentBytesOf(accessor.componentType);
            const std::string type = typeOf(item);
            accessor.components = componentsOf(type);
            if (componentBytes == 0 || accessor.components == 0) fail("An accessor has an unknown type.");
            accessor.count = unsignedOf(item, "count", std::nullopt);
            // A count of at least 1 keeps count - 1 below from wrapping, and lets checkAttributes
            // use 0 for "no count yet".
            if (accessor.count == 0 || accessor.count > kMaxDrawnIndices)
                fail("An accessor of " + std::to_string(accessor.count) + " elements is empty or longer than the " +
                     std::to_string(kMaxDrawnIndices) + " read.");
            accessor.elementBytes = elementBytesOf(type, componentBytes);
            // This also refuses a sparse accessor that has no base data to substitute into.
            if (!item.contains("bufferView")) fail("An accessor has no buffer view.");
            const View& view = viewAt(item);
            const uint64_t offset = unsignedOf(item, "byteOffset", 0);
            // Without a stride of their own, the elements lie packed one after another.
            accessor.stride = view.stride ? view.stride : accessor.elementBytes;
            // Elements that overlap would let a few bytes stand for any number of vertices.
            if (accessor.stride < accessor.elementBytes)
                fail("A buffer view's stride of " + std::to_string(accessor.stride) + " bytes is shorter than its " +
                     std::to_string(accessor.elementBytes) + "-byte elements.");
            // Measured from the start of the buffer, not of the view: a view at 2 with an offset
            // of 2 is fine for 4-byte components.
            if ((view.offset + offset) % componentBytes != 0) fail("An accessor is not aligned to its components.");
            // The last element needs its own bytes but not a full stride. Three 12-byte elements
            // at stride 16 take 2 × 16 + 12 = 44 bytes, not 48.
            if (offset > view.length || (accessor.count - 1) * accessor.stride + accessor.elementBytes > view.length - offset)
                fail("An accessor reads past the end of its buffer view.");
            accessor.start = view.data + offset;
            // Comes after the fields are set, since the substitutions are measured by the
            // accessor's count and element size.
            if (item.contains("sparse")) checkSparse(item["sparse"], accessor);
            _accessors.push_back(accessor);
        }
    }

    // Every substitution reads inside its views and lands on an element the accessor has.
    void checkSparse(const json& sparse, Accessor& accessor) const {
        if (!sparse.is_object()) fail("An accessor's \"sparse\" is not an object.");
        const uint64_t count = unsignedOf(sparse, "count", std::nullopt);
        // Being no larger than the accessor's count, this number is capped as well, so the
        // products passed to within cannot wrap.
        if (count == 0 || count > accessor.count)
            fail("An accessor substitutes " + std::to_string(count) + " of its " + std::to_string(accessor.count) +
                 " elements.");
        const auto indices = sparse.find("indices");
        const auto values = sparse.find("values");
        if (indices == sparse.end() || !indices->is_object() || values == sparse.end() || !values->is_object())
            fail("An accessor's substitutions have no indices or values.");
        const uint64_t type = unsignedOf(*indices, "componentType", std::nullopt);
        // Just the three unsigned widths are accepted; 0 stands for everything else.
        const uint64_t indexBytes = type == 5121 ? 1 : type == 5123 ? 2 : type == 5125 ? 4 : 0;
        if (indexBytes == 0) fail("An accessor's substitutions have unusable indices.");
        const char* indexStart = within(*indices, count * indexBytes);
        // Called for its range check alone; the values themselves are not read.
        within(*values, count * accessor.elementBytes);
        uint64_t previous = 0;
        for (uint64_t k = 0; k < count; ++k) {
            const uint64_t index = unsignedAt(indexStart + k * indexBytes, indexBytes);
            // Indices must rise strictly, so 0, 4, 9 pass and 0, 4, 4 does not. The k > 0 test
            // lets the first index be 0.
            if (index >= accessor.count || (k > 0 && index <= previous))
                fail("An accessor substitutes an element it does not have.");
            previous = index;
        }
        accessor.sparse = true;
    }

    // The start of `bytes` bytes at the object's view and offset, all inside the view.
    const char* within(const json& object, uint64_t bytes) const {
        const View& view = viewAt(object);
        const uint64_t offset = unsignedOf(object, "byteOffset", 0);
        if (offset > view.length || bytes > view.length - offset)
            fail("An accessor's substitutions reach past the end of their buffer view.");
        return view.data + offset;
    }

    const Accessor& accessorAt(const json& index) const {
        // The JSON parser stores non-negative whole numbers as unsigned, so this one test turns
        // away negatives, fractions and other kinds of value before the index is read.
        if (!index.is_number_unsigned() || index.get<uint64_t>() >= _accessors.size())
            fail("A primitive names a missing accessor.");
        return _accessors[index.get<uint64_t>()];
    }

    void readImages() {
        const json& images = arrayOf(_document, "images");
        if (images.size() > kMaxImages) fail("The model has too many images.");
        // A running sum across the images, compared after each one, so reading stops at the first
        // picture that goes over.
        qint64 pixels = 0;
        for (const json& image : images) {
            if (!image.is_object()) fail("An image is not an object.");
            refuseExtensions(image, "image");
            if (image.contains("uri")) fail("The model names a file outside itself (an image's \"uri\").");
            if (!image.contains("bufferView")) fail("An image has no buffer view.");
            const View& view = viewAt(image);
            // Wraps the file's bytes without copying them, so this array must not outlive the
            // file.
            QByteArray encoded = QByteArray::fromRawData(view.data, static_cast<qsizetype>(view.length));
            // The format comes from the leading bytes, not from what the JSON says, and is handed
            // to the reader so that it uses that decoder.
            const char* format = encoded.startsWith("\x89PNG\r\n\x1a\n") ? "png"
                                 : encoded.startsWith("\xFF\xD8\xFF")   ? "jpeg"
                                                                        : nullptr;
            if (!format) fail("An image is neither a PNG nor a JPEG.");
            QBuffer device(&encoded);
            device.open(QIODevice::ReadOnly);
            // Reads the dimensions without decoding the pixels, so an oversized picture is refused
            // before it costs memory.
            const QSize size = QImageReader(&device, format).size();
            if (size.isEmpty()) fail("An image's size cannot be read.");
            // Widened before multiplying: 65,536 × 65,536 would overflow an int.
            const qint64 own = qint64{size.width()} * size.height();
            pixels += own;
            if (own > kMaxImagePixels || pixels > kMaxModelImagePixels) fail("The model's images are too large.");
        }
    }

    void checkTextures() const {
        const size_t images = arrayOf(_document, "images").size();
        for (const json& texture : listOf("textures")) {
            if (!texture.is_object()) fail("A texture is not an object.");
            refuseExtensions(texture, "texture");
            // Textures must name an image directly; one whose source is given only by an extension
            // has already been refused.
            if (unsignedOf(texture, "source", std::nullopt) >= images) fail("A texture names a missing image.");
        }
    }

    // Every "...Texture" of a material, its extensions' included, names a texture and a set of
    // coordinates the loader keeps.
    void checkTextureReferences(const json& value) const {
        if (value.is_array()) {
            for (const json& item : value) checkTextureReferences(item);
            return;
        }
        if (!value.is_object()) return;
        const size_t textures = arrayOf(_document, "textures").size();
        for (const auto& [key, member] : value.items()) {
            // "extras" holds free-form application data, where a key ending in "Texture" need not
            // be a texture reference.
            if (key == "extras") continue;
            if (key.ends_with("Texture") && member.is_object()) {
                if (unsignedOf(member, "index", std::nullopt) >= textures) fail("A material names a missing texture.");
                // Sets 0 and 1 match the TEXCOORD_0 and TEXCOORD_1 entries of kAttributes.
                if (unsignedOf(member, "texCoord", 0) > 1) fail("A material reads a set of coordinates that is not kept.");
            }
            // Goes down into the texture entry as well, so references nested in its own extensions
            // are found.
            checkTextureReferences(member);
        }
    }

    // Checks each primitive and adds up what drawing the mesh once costs. The totals are kept for
    // every mesh, but they count toward the limits only for nodes that draw it, in walkScene.
    Drawn checkMesh(const json& mesh) {
        const json& primitives = arrayOf(mesh, "primitives");
        if (primitives.size() > kMaxDrawnPrimitives) fail("A mesh has too many primitives.");
        Drawn drawn;
        for (const json& primitive : primitives) {
            if (!primitive.is_object()) fail("A primitive is not an object.");
            refuseExtensions(primitive, "primitive");
            if (primitive.contains("targets")) fail("A primitive has morph targets, which a device model does not.");
            // A primitive without a mode counts as 4, the glTF default of triangles.
            if (unsignedOf(primitive, "mode", 4) > 6) fail("A primitive has an unknown mode.");
            const uint64_t vertices = checkAttributes(primitive);
            uint64_t indices = vertices;
            if (primitive.contains("indices")) {
                const json& index = primitive["indices"];
                const Accessor& accessor = accessorAt(index);
                // largestIndex reads the raw bytes at the accessor's start, so a sparse list would
                // hide its substituted indices from it. One component of an unsigned type also
                // keeps the element within the 4 bytes unsignedAt can hold.
                if (accessor.components != 1 || accessor.componentType == 5120 || accessor.componentType == 5122 ||
                    accessor.componentType == 5126 || accessor.sparse || accessor.stride != accessor.elementBytes)
                    fail("A primitive's indices are not packed whole numbers.");
                // With 24 vertices the largest index allowed is 23. accessorAt has already proved
                // that this value is a valid accessor number.
                if (largestIndex(index.get<uint64_t>()) >= vertices)
                    fail("An index is outside the primitive's " + std::to_string(vertices) + " vertices.");
                indices = accessor.count;
            }
            // The loader derives tangents from the whole triangles of whatever a primitive draws, and
            // ends the process on a primitive with none.
            if (indices < 3)
                fail("A primitive draws " + std::to_string(indices) + " points, fewer than a triangle's 3.");
            drawn.vertices += vertices;
            drawn.indices += indices;
            ++drawn.primitives;
        }
        return drawn;
    }

    // The vertex count every attribute of the primitive shares.
    uint64_t checkAttributes(const json& primitive) const {
        const auto attributes = primitive.find("attributes");
        if (attributes == primitive.end() || !attributes->is_object() || attributes->empty())
            fail("A primitive has no vertices.");
        uint64_t vertices = 0;
        for (const auto& attribute : attributes->items()) {
            const std::string& name = attribute.key();
            const json& index = attribute.value();
            const auto known = std::find_if(std::begin(kAttributes), std::end(kAttributes),
                                            [&](const KnownAttribute& a) { return a.name == name; });
            // Names outside the table are refused rather than ignored, so the loader receives no
            // attribute that was not checked here.
            if (known == std::end(kAttributes)) fail("A primitive has the attribute \"" + name + "\", which is not read here.");
            const Accessor& accessor = accessorAt(index);
            const bool shaped = known->components ? accessor.components == known->components
                                                  : accessor.components == 3 || accessor.components == 4;
            if (!shaped) fail("A primitive's \"" + name + "\" has the wrong type.");
            // Compares each attribute with the one before it, which is enough to make them all
            // equal. Accessors are never empty, so 0 can only mean the first attribute.
            if (vertices != 0 && accessor.count != vertices) fail("A primitive's attributes differ in length.");
            vertices = accessor.count;
        }
        return vertices;
    }

    // The answer is remembered per accessor, because many primitives may share one index list and
    // each would otherwise scan it again. The caller must first have checked that the accessor
    // holds packed unsigned numbers.
    uint64_t largestIndex(uint64_t accessorIndex) {
        const auto known = _largestIndex.find(accessorIndex);
        if (known != _largestIndex.end()) return known->second;
        const Accessor& accessor = _accessors[accessorIndex];
        uint64_t largest = 0;
        for (uint64_t i = 0; i < accessor.count; ++i)
            largest = std::max(largest, unsignedAt(accessor.start + i * accessor.stride, accessor.elementBytes));
        _largestIndex[accessorIndex] = largest;
        return largest;
    }

    // The node tree as the loader walks it from the scene's roots, each node one parent at most
    // and none deeper than the loader's recursion may go; what the drawn meshes cost in all.
    void walkScene() const {
        const json& nodes = listOf("nodes");
        std::vector<int64_t> parent(nodes.size(), -1);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const json& node = entry(nodes, i, "nodes");
            if (node.contains("skin")) fail("The model has skins, which a device model does not.");
            if (node.contains("mesh") && unsignedOf(node, "mesh", std::nullopt) >= _meshes.size())
                fail("A node names a missing mesh.");
            for (const json& child : arrayOf(node, "children")) {
                if (!child.is_number_unsigned() || child.get<uint64_t>() >= nodes.size()) fail("A node's child is not a node.");
                const size_t c = child.get<size_t>();
                // Refuses a node listed as its own child and a child claimed twice, even twice by
                // the same parent. Every node then has one way up, which the climb below depends
                // on.
                if (c == i || parent[c] >= 0) fail("A node has more than one parent.");
                parent[c] = static_cast<int64_t>(i);
            }
        }
        // Climbs from every node, also those outside the scene. A node with 32 ancestors passes
        // and one with 33 fails. In a cycle the climb would never reach a root, so it runs into
        // the same limit, and the walk below is sure to end.
        for (size_t i = 0; i < nodes.size(); ++i) {
            int64_t up = parent[i];
            for (int depth = 0; up >= 0; ++depth, up = parent[static_cast<size_t>(up)])
                if (depth == kMaxNodeDepth) fail("The model's node tree is too deep or has a cycle.");
        }
        const json& scenes = arrayOf(_document, "scenes");
        if (scenes.empty()) fail("The model has no scene.");
        // Only this scene is walked; a model that names none uses the first.
        const json& scene = entry(scenes, unsignedOf(_document, "scene", 0), "scenes");
        std::vector<size_t> stack;
        uint64_t visits = 0;
        const auto visit = [&](size_t node) {
            // Counts visits, not nodes: a scene may list a root twice, or list a node that is also
            // another's child, and each visit draws again.
            if (++visits > kMaxWalkedNodes) fail("The model's node tree is too large.");
            stack.push_back(node);
        };
        for (const json& root : arrayOf(scene, "nodes")) {
            if (!root.is_number_unsigned() || root.get<uint64_t>() >= nodes.size()) fail("A scene's node is not a node.");
            visit(root.get<size_t>());
        }
        Drawn total;
        while (!stack.empty()) {
            // The reference is into the document, not the stack, so it survives the pop.
            const json& node = nodes[stack.back()];
            stack.pop_back();
            if (node.contains("mesh")) {
                const Drawn& mesh = _meshes[node["mesh"].get<size_t>()];
                // A mesh drawn by three nodes counts three times: 500,000 vertices become
                // 1,500,000, over the limit of 1,048,576. The test after every node stops the walk
                // early.
                total.vertices += mesh.vertices;
                total.indices += mesh.indices;
                total.primitives += mesh.primitives;
                if (total.vertices > kMaxDrawnVertices || total.indices > kMaxDrawnIndices ||
                    total.primitives > kMaxDrawnPrimitives)
                    fail("The model draws more than a device model: " + std::to_string(total.vertices) +
                         " vertices, " + std::to_string(total.indices) + " indices in " +
                         std::to_string(total.primitives) + " primitives so far.");
            }
            // Child numbers need no check here, as the first loop went over the children of every
            // node.
            for (const json& child : arrayOf(node, "children")) visit(child.get<size_t>());
        }
    }

    const json& _document;
    Chunks _chunks;
    bool _hasBuffer = false;
    uint64_t _bufferBytes = 0;
    std::vector<View> _views;
    std::vector<Accessor> _accessors;
    std::vector<Drawn> _meshes;
    std::map<uint64_t, uint64_t> _largestIndex;
};

}  // namespace

void checkGlbForGpuLoader(const QByteArray& bytes) {
    // The chunks point into the caller's bytes, and the checker refers to the document, so both
    // stay alive until run returns. A plain return means the model passed.
    const Chunks chunks = chunksOf(bytes);
    const json document = documentOf(chunks.json);
    GpuLoaderCheck(document, chunks).run();
}

}  // namespace vd
