/*
 * Checks which GLB models are accepted for the GPU loader and the exact sentence given for those
 * refused. Most cases start from a sound one-triangle model, change its JSON or binary in a lambda
 * and turn the result into file bytes. Those bytes go through the check, which yields either a
 * reason or the word "accepted". The helpers keep the rest of the model consistent, so that a case
 * fails for its intended reason and not for a side effect of the edit.
 */
#include "engine/render3d/glb_gpu_check.h"

#include "glb_test_files.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

namespace vd {
namespace {

using nlohmann::json;
using test::editedTriangle;
using test::unitTriangle;

// A view of its own over bytes appended to the model's binary.
size_t addView(test::TriangleModel& model, const std::string& bytes) {
    while (model.bin.size() % 4) model.bin.push_back('\0');
    // The offset is the binary's size before the bytes are appended, so the view must be recorded
    // first. The padding before it starts the view on a multiple of 4, as glTF's aligned component
    // types need.
    model.document["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", model.bin.size()}, {"byteLength", bytes.size()}});
    model.bin += bytes;
    while (model.bin.size() % 4) model.bin.push_back('\0');
    // The buffer's length is updated after the closing padding, so the JSON agrees with the
    // binary. The index returned is that of the view just added: with three views before, it is 3.
    model.document["buffers"][0]["byteLength"] = model.bin.size();
    return model.document["bufferViews"].size() - 1;
}

// Copies each value's two bytes in the machine's own order, which on a little-endian machine is
// the order glTF stores: 7 becomes 07 00.
std::string u16s(std::initializer_list<uint16_t> values) {
    std::string out;
    for (uint16_t v : values) out.append(reinterpret_cast<const char*>(&v), 2);
    return out;
}

std::string pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toStdString();
}

// The CRC-32 that PNG chunks carry, worked out bit by bit. Subtracting the low bit from 0 gives a
// mask of all ones or all zeros, so the polynomial is mixed in just when that bit is set.
uint32_t crc32Of(const char* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint8_t>(data[i]);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small PNG whose header says it is width x height: its size is read, never its pixels.
std::string pngDeclaring(uint32_t width, uint32_t height) {
    std::string png = pngOf(QImage(2, 2, QImage::Format_RGB32));
    const auto bigEndian = [&](size_t at, uint32_t value) {
        // The highest byte goes first, as PNG requires: 30000 is 0x7530 and is written 00 00 75
        // 30.
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(value >> (24 - 8 * i));
    };
    // After the 8-byte signature and the 4-byte length, the header chunk's type starts at 12, its
    // width at 16, its height at 20 and its checksum at 29. The checksum covers the type and 13
    // data bytes, 17 in all, so it must be computed after both sizes are written; a stale one
    // would make the header itself invalid.
    bigEndian(16, width);
    bigEndian(20, height);
    bigEndian(29, crc32Of(png.data() + 12, 17));
    return png;
}

// The model with a base-colour picture held in its binary, or named by `uri`.
void textured(test::TriangleModel& model, const std::string& png, const char* uri = nullptr) {
    // Just the chosen branch runs, so with a uri no view is added and the binary stays as it was.
    json image = uri ? json{{"uri", uri}} : json{{"bufferView", addView(model, png)}, {"mimeType", "image/png"}};
    model.document["images"] = json::array({image});
    // The check can reach the picture through the whole chain: the primitive names material 0,
    // which names texture 0, which names image 0.
    model.document["textures"] = json::array({{{"source", 0}}});
    model.document["materials"] = json::array({{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}});
    model.document["meshes"][0]["primitives"][0]["material"] = 0;
}

// The last argument is the text returned when the check raises no objection, so passing and
// failing models can be compared in the same way.
std::string refusal(const QByteArray& bytes) {
    return test::glbRefusal(checkGlbForGpuLoader, bytes, "accepted");
}

TEST(GlbGpuCheck, PassesEveryShippedModelAndSoundUseOfWhatItBounds) {
    const auto models = test::generatedModels();
    // Without a minimum, an empty list of models would pass the loop with nothing checked.
    ASSERT_GE(models.size(), 20u);
    for (const auto& [name, bytes] : models) EXPECT_EQ(refusal(bytes), "accepted") << name.toStdString();
    // One substitution inside the accessor, a strided view, a picture in the binary.
    EXPECT_EQ(refusal(editedTriangle([](auto& m) {
                  // Element 1 is one of the accessor's three. Its replacement is 12 zero bytes,
                  // three 4-byte floats, and 5123 is glTF's code for the unsigned shorts that u16s
                  // writes.
                  const size_t indices = addView(m, u16s({1}));
                  const size_t values = addView(m, std::string(12, '\0'));
                  m.document["accessors"][0]["sparse"] = {{"count", 1},
                                                          {"indices", {{"bufferView", indices}, {"componentType", 5123}}},
                                                          {"values", {{"bufferView", values}}}};
              })),
              "accepted");
    EXPECT_EQ(refusal(editedTriangle([](auto& m) {
                  // Twelve bytes is the size of one position, so this is the smallest stride that
                  // holds a whole element; the table below has 8 refused.
                  m.document["bufferViews"][0]["byteStride"] = 12;
                  textured(m, pngOf(QImage(8, 8, QImage::Format_RGB32)));
              })),
              "accepted");
}

TEST(GlbGpuCheck, RefusesWhatTheLoaderWouldTrustWithTheReason) {
    const std::string outside = "../../../../../../../../../../../../secret.bin";
    // Each reason is compared as a whole sentence. Where a model breaks several rules, the order
    // of the checks decides which sentence appears, so reordering them can fail a case although
    // the model is still refused.
    const struct Case {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"sparse count past the accessor", editedTriangle([](auto& m) {
             m.document["accessors"][0]["sparse"] = {{"count", 2147483647},
                                                     {"indices", {{"bufferView", 2}, {"componentType", 5123}}},
                                                     {"values", {{"bufferView", 0}}}};
         }),
         "An accessor substitutes 2147483647 of its 3 elements."},
        {"sparse index outside the accessor", editedTriangle([](auto& m) {
             // The substitution has a valid count and a readable view; its index is the fault,
             // since three elements are numbered 0 to 2.
             const size_t indices = addView(m, u16s({7}));
             m.document["accessors"][0]["sparse"] = {{"count", 1},
                                                     {"indices", {{"bufferView", indices}, {"componentType", 5123}}},
                                                     {"values", {{"bufferView", 0}}}};
         }),
         "An accessor substitutes an element it does not have."},
        {"2^28 vertices over 36 bytes", editedTriangle([](auto& m) { m.document["accessors"][0]["count"] = 1 << 28; }),
         "An accessor of 268435456 elements is empty or longer than the 4194304 read."},
        {"a vertex past the view", editedTriangle([](auto& m) { m.document["accessors"][0]["count"] = 4; }),
         "An accessor reads past the end of its buffer view."},
        {"an absolute buffer URI", editedTriangle([](auto& m) { m.document["buffers"][0]["uri"] = "/etc/hostname"; }),
         "The model names a file outside itself (a buffer's \"uri\")."},
        {"a second buffer up twelve folders", editedTriangle([&](auto& m) {
             // The first buffer is left alone. The added one is refused for lying outside the
             // binary chunk, a different sentence from the one for a uri on the first buffer.
             m.document["buffers"].push_back({{"byteLength", 16}, {"uri", outside}});
         }),
         "The model keeps data outside its binary chunk."},
        {"an image URI", editedTriangle([&](auto& m) { textured(m, "", outside.c_str()); }),
         "The model names a file outside itself (an image's \"uri\")."},
        {"a stride shorter than the element",
         editedTriangle([](auto& m) { m.document["bufferViews"][0]["byteStride"] = 8; }),
         "A buffer view's stride of 8 bytes is shorter than its 12-byte elements."},
        {"a stride of one byte", editedTriangle([](auto& m) { m.document["bufferViews"][0]["byteStride"] = 1; }),
         "A buffer view has an unusable stride."},
        {"an index past the vertices", editedTriangle([](auto& m) {
             // Overwrites the low byte of the first index, which makes that index at least 9 while
             // the vertices are numbered 0 to 2. Sizes and counts stay valid, so the fault shows
             // up only by reading the index data.
             m.bin[static_cast<size_t>(m.document["bufferViews"][2]["byteOffset"])] = 9;
         }),
         "An index is outside the primitive's 3 vertices."},
        {"attributes of other lengths", editedTriangle([](auto& m) {
             // Shortening the second attribute keeps it inside its view, so the mismatch with the
             // 3 positions is what gets reported, not a read past the end.
             m.document["accessors"][1]["count"] = 2;
         }),
         "A primitive's attributes differ in length."},
        {"two indices", editedTriangle([](auto& m) { m.document["accessors"][2]["count"] = 2; }),
         "A primitive draws 2 points, fewer than a triangle's 3."},
        {"two vertices and no indices", editedTriangle([](auto& m) {
             // Without indices, the number of points drawn comes from the vertices. Both
             // attributes are cut to 2 together, because cutting one would make the lengths differ
             // as in the case above.
             m.document["meshes"][0]["primitives"][0].erase("indices");
             m.document["accessors"][0]["count"] = 2;
             m.document["accessors"][1]["count"] = 2;
         }),
         "A primitive draws 2 points, fewer than a triangle's 3."},
        {"a node of two parents", editedTriangle([](auto& m) {
             // Nodes 1 and 2 are both roots and both name node 0 as a child, so there is no cycle,
             // but the nodes no longer form a tree.
             m.document["nodes"] = json::array({{{"mesh", 0}}, {{"children", {0}}}, {{"children", {0}}}});
             m.document["scenes"][0]["nodes"] = {1, 2};
         }),
         "A node has more than one parent."},
        {"a node cycle", editedTriangle([](auto& m) {
             // Node 0 leads to 1 and 1 back to 0, so a walk without a depth limit would not end.
             m.document["nodes"] = json::array({{{"mesh", 0}, {"children", {1}}}, {{"children", {0}}}});
         }),
         "The model's node tree is too deep or has a cycle."},
        {"a mesh drawn by 5000 nodes", editedTriangle([](auto& m) {
             json nodes = json::array(), roots = json::array();
             // The comma joins the two calls into one loop body, so every node is also a root. The
             // mesh is stored once but drawn per node, and counting stops at the first primitive
             // past 4096: 4097 × 3 = 12291 vertices.
             for (int i = 0; i < 5000; ++i) nodes.push_back({{"mesh", 0}}), roots.push_back(i);
             m.document["nodes"] = nodes;
             m.document["scenes"][0]["nodes"] = roots;
         }),
         "The model draws more than a device model: 12291 vertices, 12291 indices in 4097 primitives so far."},
        {"compressed geometry", editedTriangle([](auto& m) {
             m.document["meshes"][0]["primitives"][0]["extensions"] = {{"KHR_draco_mesh_compression", {{"bufferView", 0}}}};
         }),
         "A primitive carries the extension \"KHR_draco_mesh_compression\", which is not read here."},
        {"a key given twice", [] {
             // The JSON object cannot hold a key twice, so the serialised text is edited. dump()
             // writes no spaces, so the search text is exactly the 9 characters replaced. The
             // first count would then read 3 or 3000000, depending on which of the two a reader
             // keeps.
             std::string text = unitTriangle().document.dump();
             text.replace(text.find("\"count\":3"), 9, "\"count\":3,\"count\":3000000");
             return test::glbFile(text, unitTriangle().bin);
         }(),
         "The GLB's JSON gives a key twice in one object."},
        {"a huge declared picture", editedTriangle([](auto& m) { textured(m, pngDeclaring(30000, 30000)); }),
         "The model's images are too large."},
        {"skins", editedTriangle([](auto& m) { m.document["skins"] = json::array({{{"joints", {0}}}}); }),
         "The model has skins, which a device model does not."},
        {"no scene", editedTriangle([](auto& m) { m.document.erase("scenes"); }), "The model has no scene."},
        {"cut short", unitTriangle().bytes().chopped(4), "The GLB's stated length is not its size."},
    };
    // The case's label is added to the failure message, since all cases share this one line.
    for (const Case& c : cases) EXPECT_EQ(refusal(c.bytes), c.reason) << c.what;
}

}  // namespace
}  // namespace vd
