/*
 * Builds GLB files in memory, passes them to loadGlbScene and checks either the Glb3DException it
 * throws or the scene it returns. Most inputs start as the valid unit triangle and have one part
 * changed through editedTriangle, so a refusal points at that part. The refusals come first, by
 * exact message, by exception type, and for models whose nodes or primitives multiply. The later
 * tests read the returned scene back, and the last one loads model files from the build folder.
 */
#include "engine/render3d/glb_loader.h"

#include "glb_test_files.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace vd {
namespace {

using nlohmann::json;
using test::editedTriangle;
using test::unitTriangle;

// Gives "loaded" when nothing is thrown, so a file accepted by mistake shows as a text mismatch.
// An exception of another type is not caught here and fails the test.
std::string loadError(const QByteArray& bytes) {
    return test::glbRefusal([](const QByteArray& glb) { loadGlbScene(glb); }, bytes, "loaded");
}

TEST(GlbLoader, RefusesWhatItCannotDrawWithItsMessage) {
    // The length is passed because the text holds zero bytes, at which a plain C string would end.
    // After the magic come version 2 and the total length, octal 14 = 12, the size of the bare
    // header.
    QByteArray magicOnly("glTF\2\0\0\0\14\0\0\0", 12);
    // The truncated chunk announces 0x40 = 64 bytes of JSON, but only the two of {} follow.
    struct Case {
        QByteArray bytes;
        std::string message;
    } cases[] = {
        {QByteArray(11, 'g'), "File too small for GLB."},
        {QByteArray("GLTF\2\0\0\0\14\0\0\0", 12), "Not a GLB file (bad magic). Only .glb is supported."},
        {magicOnly, "GLB has no JSON chunk."},
        {magicOnly + QByteArray("\x40\0\0\0JSON{}", 10), "Truncated GLB chunk."},
        {editedTriangle([](auto& m) { m.document["meshes"][0]["primitives"][0]["mode"] = 5; }),
         "Only triangle primitives are supported."},
        {editedTriangle([](auto& m) { m.document["accessors"][2]["componentType"] = 5122; }),
         "Unsupported index componentType 5122."},
        {editedTriangle([](auto& m) {
             // The triangle already has accessors 0 to 2 for positions, normals and indices, so
             // the one added here is number 3.
             m.document["accessors"].push_back({{"bufferView", 0}, {"componentType", 5121}, {"count", 3}, {"type", "VEC2"}, {"normalized", true}});
             m.document["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_0"] = 3;
         }),
         "Unexpected accessor componentType 5121 (want float)."},
        {editedTriangle([](auto& m) { m.document["buffers"][0]["uri"] = "http://example.com/model.bin"; }),
         "External buffer URIs are not supported (GLB only)."},
        {test::glbFile(unitTriangle().document, unitTriangle().bin, false), "Missing BIN chunk for buffer."},
        // Overlapping elements: a few bytes would stand for any number of vertices.
        {editedTriangle([](auto& m) { m.document["bufferViews"][0]["byteStride"] = 1; }),
         "A buffer view's stride of 1 bytes is shorter than its 12-byte elements."},
        {editedTriangle([](auto& m) { m.document["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); }),
         "No triangle meshes found in the model."},
        {editedTriangle([](auto& m) {
             // Material 0 leads to texture 0, and that to image 0 with its file name. The refusal
             // must come even though the primitive names no material.
             m.document["materials"] = json::array({{{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}});
             m.document["textures"] = json::array({{{"source", 0}}});
             m.document["images"] = json::array({{{"uri", "photo.png"}}});
         }),
         "External image URIs are not supported (GLB only)."},
    };
    for (const Case& c : cases) EXPECT_EQ(loadError(c.bytes), c.message);
    // what() gives the bare message that the cases above compare, while text() puts the class name
    // in front.
    EXPECT_EQ(Glb3DException("x").text(), "Glb3DException: x");
}

TEST(GlbLoader, RefusesForgedStructureBeforeAllocatingOrRecursing) {
    // The offset 4294967290 is 2^32 - 6: in 32 bits its end, 36 bytes on, would wrap to 30 and
    // seem to fit the 36-byte view. With a stride of 2^31 the third vertex would start at 2^32 and
    // wrap to 0.
    const QByteArray cases[] = {
        // A count far beyond the binary; a huge offset that would wrap in 32 bits.
        editedTriangle([](auto& m) { m.document["accessors"][0]["count"] = 4000000000u; }),
        editedTriangle([](auto& m) { m.document["accessors"][0]["byteOffset"] = 4294967290u; }),
        editedTriangle([](auto& m) { m.document["bufferViews"][0]["byteLength"] = 1u << 30; }),
        editedTriangle([](auto& m) { m.document["bufferViews"][0]["byteStride"] = 1u << 31; }),
        // An index past the vertices, a node cycle, a node that is its own child.
        editedTriangle([](auto& m) { m.bin[static_cast<size_t>(m.document["bufferViews"][2]["byteOffset"])] = 9; }),
        editedTriangle([](auto& m) {
            // The scene starts at node 0, so the walk does enter the loop 0, 1, 0 and has to
            // notice it by itself.
            m.document["nodes"] = json::array({{{"mesh", 0}, {"children", {1}}}, {{"children", {0}}}});
        }),
        editedTriangle([](auto& m) { m.document["nodes"][0]["children"] = {0}; }),
        // Base64 that is not strict, a JSON nested far too deeply, a node index outside the list.
        editedTriangle([](auto& m) {
            // The star is outside the Base64 alphabet. Qt's default decoding skips such
            // characters, so a refusal needs the strict check.
            m.document["buffers"][0]["uri"] = "data:application/octet-stream;base64,AA*A";
        }),
        test::glbFile(std::string(2000, '[') + std::string(2000, ']'), ""),
        editedTriangle([](auto& m) { m.document["scenes"][0]["nodes"] = {7}; }),
    };
    // Exceptions of other types, such as a failed allocation or a JSON library error, fail the
    // case too.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_THROW(loadGlbScene(cases[i]), Glb3DException) << "case " << i;
}

TEST(GlbLoader, SharedNodesWithoutASceneAreCapped) {
    // Twenty levels of two parents each reach the mesh 2^20 times.
    const QByteArray bytes = editedTriangle([](auto& m) {
        json nodes = json::array({{{"mesh", 0}}});
        // Node k names node k - 1 twice, which is no cycle, so a check for cycles alone would let
        // this through.
        for (int level = 1; level <= 20; ++level) nodes.push_back({{"children", {level - 1, level - 1}}});
        m.document["nodes"] = nodes;
        // With no scene to list the roots, the loader must find them: node 20 is the only one that
        // is nobody's child.
        m.document.erase("scenes");
        m.document.erase("scene");
    });
    EXPECT_THROW(loadGlbScene(bytes), Glb3DException);
}

TEST(GlbLoader, CountsEachPrimitiveAgainstTheCapsBeforeMakingItsArrays) {
    // 5000 primitives name one accessor of 4096 vertices: 48 KB of file for 20 million vertices.
    test::TriangleModel model(std::vector<float>(4096 * 3, 0.5f), {0, 1, 2});
    // Without indices or normals a primitive costs only a few bytes of JSON, and all of them share
    // accessor 0.
    const json primitive = {{"attributes", {{"POSITION", 0}}}};
    model.document["meshes"][0]["primitives"] = json::array();
    for (int i = 0; i < 5000; ++i) model.document["meshes"][0]["primitives"].push_back(primitive);
    EXPECT_EQ(loadError(model.bytes()), "The model emits too many meshes.");
}

TEST(GlbLoader, PlacesMeshesByTheNodeHierarchy) {
    const QByteArray bytes = editedTriangle([](auto& m) {
        // The quaternion is in x, y, z, w order: sin 45° and cos 45° make the quarter turn. Node 0
        // is the scene's root and reaches the mesh only through its child.
        m.document["nodes"] = json::array({
            {{"translation", {10, 0, 0}}, {"scale", {2, 2, 2}}, {"children", {1}}},
            {{"mesh", 0}, {"rotation", {0, 0, 0.7071067811865476, 0.7071067811865476}}},
        });
    });
    const ScenePtr scene = loadGlbScene(bytes);
    ASSERT_EQ(scene->meshes.size(), 1u);
    const Mesh3D& mesh = *scene->meshes[0];
    // (1, 0, 0) turned a quarter about z is (0, 1, 0), scaled by 2, moved by 10 along x.
    EXPECT_NEAR(mesh.positions[3], 10, 1e-5);
    EXPECT_NEAR(mesh.positions[4], 2, 1e-5);
    EXPECT_NEAR(mesh.normals[2], 1, 1e-6);  // unit length after the scale
    // The third vertex sets this bound: (0, 1, 0) turns to (-1, 0, 0), scales to -2 and moves to x
    // = 8.
    EXPECT_NEAR(scene->boundsMin[0], 8, 1e-5);
    EXPECT_NEAR(scene->boundsMax[1], 2, 1e-5);
    // The document has no materials, so the loader supplies one, and index 0 of the mesh stays
    // valid.
    EXPECT_EQ(scene->materials.size(), 1u);
    EXPECT_EQ(scene->materials[0].name, "default");
    EXPECT_EQ(scene->materials[0].roughness, 0.8);
    EXPECT_EQ(mesh.materialIndex, 0);

    // A matrix of 16 numbers wins over translation; without indices the vertices go in order.
    const ScenePtr moved = loadGlbScene(editedTriangle([](auto& m) {
        // The matrix is stored column by column, so the last four numbers hold the move of 5 along
        // z.
        m.document["nodes"][0]["matrix"] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5, 1};
        m.document["nodes"][0]["translation"] = {9, 9, 9};
        m.document["meshes"][0]["primitives"][0].erase("indices");
    }));
    EXPECT_EQ(moved->meshes[0]->positions[2], 5);
    EXPECT_EQ(moved->meshes[0]->indices, (std::vector<uint32_t>{0, 1, 2}));
}

TEST(GlbLoader, ReadsMaterialsAndGuessesTheScreen) {
    const ScenePtr scene = loadGlbScene(editedTriangle([](auto& m) {
        m.document["materials"] = json::array({
            {{"name", "Body"}, {"pbrMetallicRoughness", json::object()}},
            {{"name", "Display_Glass"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 0.5}}}}},
            {{"name", "LCD"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0}}}}},
        });
        m.document["meshes"][0]["primitives"][0]["material"] = 7;
    }));
    // An empty pbrMetallicRoughness takes the glTF defaults of 1, not the 0.8 of the loader's own
    // "default" material.
    EXPECT_EQ(scene->materials[0].metallic, 1.0);
    EXPECT_EQ(scene->materials[0].roughness, 1.0);
    // The alpha 0.5 × 255 = 127.5 rounds up to 128, which is 0x80.
    EXPECT_EQ(scene->materials[1].argb, 0x80FF0000u);
    EXPECT_EQ(scene->materials[2].argb, 0xFFFFFFFFu);  // three numbers are not a colour
    EXPECT_EQ(scene->meshes[0]->materialIndex, 2);     // out of range: the last material
    // The guess is Display_Glass, although the mesh itself draws with material 2.
    EXPECT_EQ(scene->guessScreenMaterialIndex(), 1);
    EXPECT_FALSE(loadGlbScene(unitTriangle().bytes())->guessScreenMaterialIndex());
}

TEST(GlbLoader, DecodesEachBaseColourPictureOnce) {
    QImage picture(4, 2, QImage::Format_RGBA8888);
    picture.fill(QColor(10, 200, 30));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const ScenePtr scene = loadGlbScene(editedTriangle([&](auto& m) {
        // Both materials name texture 0, so one picture has to serve them both.
        const json textured = {{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}};
        m.document["materials"] = json::array({textured, textured});
        m.document["textures"] = json::array({{{"source", 0}}});
        m.document["images"] = json::array({{{"uri", "data:image/png;base64," + png.toBase64().toStdString()}}});
    }));
    ASSERT_TRUE(scene->materials[0].pixels);
    // Equal pointers show that the two materials share one decoded picture; equal contents would
    // not be enough.
    EXPECT_EQ(scene->materials[0].pixels, scene->materials[1].pixels);
    EXPECT_EQ(scene->materials[0].pixels->width, 4);
    int rgb[3];
    // The picture has a single colour, so neither filtering nor row order can change the sample.
    scene->materials[0].pixels->sampleRgb(rgb, 0.5, 0.5);
    EXPECT_EQ(rgb[1], 200);
}

TEST(GlbLoader, LoadsEveryGeneratedModel) {
    // The generator's files pass the glTF validator; each loads with meshes inside its box.
    const auto models = test::generatedModels();
    // Without this check an empty list, which generatedModels also returns when a file cannot be
    // opened, would pass the loop untested.
    ASSERT_GE(models.size(), 20u);
    for (const auto& [name, bytes] : models) {
        const ScenePtr scene = loadGlbScene(bytes);
        EXPECT_FALSE(scene->meshes.empty()) << name.toStdString();
        EXPECT_GT(scene->boundingRadius(), 0) << name.toStdString();
        if (name.startsWith("phone_")) EXPECT_TRUE(scene->guessScreenMaterialIndex()) << name.toStdString();
    }
}

}  // namespace
}  // namespace vd
