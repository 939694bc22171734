/*
 * Checks that a liquify mesh survives being written as JSON plus raw bytes and read back, and that
 * input not fitting its grid is refused. A mesh comes from identity() or from fromJson(),
 * copyWith() gives a changed one, and toBytes(), toFaceBytes() and toJson() write its parts.
 * Displaced positions and face deltas are separate arrays with separate payloads, added together
 * only when composed. The byte order test runs Python, so it needs an interpreter. Face sliders
 * are tested last, for clamping and for comparison by content.
 */
#include "layers/liquify/liquify_mesh.h"
#include "layers/liquify/face_liquify.h"
#include "support/python_runner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Turns the outcome into text so that exact messages can be compared; "no error" means the read
// succeeded.
std::string failure(const Json& json, const QByteArray& bytes, const std::optional<QByteArray>& face = std::nullopt) {
    try {
        LiquifyMesh::fromJson(json, bytes, face);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

// A vertex is two floats of four bytes, so a payload for this grid has 4 x 4 x 8 = 128 bytes. Four
// vertices span three gaps, which puts them 30 / 3 = 10 apart.
const Json kGrid4 = Json::parse(R"({"assetRef":"liquify/a.mesh","gridW":4,"gridH":4,"anchorRect":[0,0,30,30]})");

TEST(LiquifyMesh, IdentityIsZeroAndItsPayloadHasTheGridSize) {
    const LiquifyMesh mesh = LiquifyMesh::identity(QRectF(0, 0, 1200, 800));
    EXPECT_TRUE(mesh.isZero());
    // The default grid is 256 x 256, and 256 x 256 x 8 = 524288.
    EXPECT_EQ(mesh.toBytes().size(), 524288);
    EXPECT_FALSE(mesh.toFaceBytes());
    EXPECT_TRUE(mesh.signature().starts_with("256|256|1200.0|800.0|"));
}

// Each side of the grid is checked by itself: -4 x -4 has the harmless-looking product 16, and a
// side of 1 is refused although it is positive.
TEST(LiquifyMesh, RefusesPayloadsAndGridsThatDoNotMatch) {
    EXPECT_EQ(failure(kGrid4, QByteArray(127, 0)),
              "liquify mesh displaced bytes length 127 != expected 128 for 4x4 grid");
    EXPECT_EQ(failure(kGrid4, QByteArray(128, 0), QByteArray(8, 0)),
              "liquify mesh face delta bytes length 8 != expected 128 for 4x4 grid");
    // Sizes are checked in 64 bits before any allocation: 65,536 x 65,536 x 8 overflows 32 bits.
    for (const char* grid :
         {R"({"gridW":65536,"gridH":65536,"anchorRect":[0,0,1,1]})", R"({"gridW":0,"gridH":4,"anchorRect":[0,0,1,1]})",
          R"({"gridW":1,"gridH":4,"anchorRect":[0,0,1,1]})", R"({"gridW":4.5,"gridH":4,"anchorRect":[0,0,1,1]})",
          R"({"gridW":4,"gridH":4})", R"({"gridW":-4,"gridH":-4,"anchorRect":[0,0,1,1]})",
          R"({"gridW":18446744073709551615,"gridH":1,"anchorRect":[0,0,1,1]})"})
        EXPECT_NE(failure(Json::parse(grid), QByteArray()), "no error") << grid;
}

TEST(LiquifyMesh, ZeroTestTolerance) {
    const LiquifyMesh mesh = LiquifyMesh::identity(QRectF(0, 0, 100, 100));
    std::vector<float> moved = mesh.vertexDisplaced();
    // The array holds positions, so this moves one coordinate by 0.00005, which still counts as
    // zero. The next step adds to it, for about 0.00105 in all, and no longer does.
    moved[11] += 0.00005f;
    EXPECT_TRUE(mesh.copyWith(std::nullopt, std::nullopt, moved).isZero());
    moved[11] += 0.001f;
    EXPECT_FALSE(mesh.copyWith(std::nullopt, std::nullopt, moved).isZero());
    // Face deltas count on their own, even while the displaced positions are still at rest.
    std::vector<float> face(mesh.vertexDisplaced().size(), 0.0f);
    face[0] = 0.5f;
    EXPECT_FALSE(mesh.copyWith(face).isZero());
    EXPECT_THROW(mesh.copyWith(std::vector<float>(3)), std::invalid_argument);
}

TEST(LiquifyMesh, PayloadsAreLittleEndianFloats) {
    // A payload of zeros puts all vertices at the origin, not at rest, so the rest positions are
    // taken as the starting point.
    std::vector<float> displaced = LiquifyMesh::fromJson(kGrid4, QByteArray(128, 0)).vertexRest();
    displaced[0] = 1.5f;
    displaced[1] = -2.25f;
    std::vector<float> face(32, 0.0f);
    face[31] = 0.125f;
    const LiquifyMesh mesh = LiquifyMesh::fromJson(kGrid4, QByteArray(128, 0)).copyWith(face, false, displaced);
    const QByteArray bytes = mesh.toBytes();
    // Python's struct with an explicit '<' is the independent judge of the byte order.
    const std::string seen = test::runPython(
        "import struct,sys\nb=sys.stdin.buffer.read()\nv=struct.unpack('<32f',b)\nprint(v[0],v[1],v[2])",
        bytes.toStdString());
    // The third float is the x of the second vertex, untouched at 10.
    EXPECT_EQ(seen, "1.5 -2.25 10.0\n");

    const Json json = mesh.toJson("liquify/a.mesh", "liquify/a.face.mesh");
    EXPECT_EQ(json.dump(), R"({"assetRef":"liquify/a.mesh","gridW":4,"gridH":4,"anchorRect":[0.0,0.0,30.0,30.0],)"
                           R"("isEnabled":false,"faceAssetRef":"liquify/a.face.mesh"})");
    const LiquifyMesh back = LiquifyMesh::fromJson(json, bytes, mesh.toFaceBytes());
    EXPECT_EQ(back, mesh);
    EXPECT_EQ(back.hash(), mesh.hash());
    EXPECT_EQ(back.signature(), mesh.signature());
    // The last entry is the y of the last vertex: 30 at rest plus the face delta gives 30.125,
    // which a float holds exactly.
    EXPECT_EQ(back.vertexDisplacedComposed()[31], displaced[31] + 0.125f);
    // The key depends on a reference being passed in, not on the mesh having face deltas, as this
    // one does.
    EXPECT_FALSE(mesh.toJson("x").contains("faceAssetRef"));
    EXPECT_EQ(LiquifyMesh::faceAssetRefForLayer("L1"), "liquify/L1.face.mesh");
}

TEST(FaceLiquify, SlidersClampAndFacesCompareByContent) {
    // The value 3 is clamped to 1, while -0.25 lies within the range and is kept.
    const FaceSliders sliders = FaceSliders{}.setBy(FaceSliderKey::eyeSize, 3);
    EXPECT_EQ(sliders.get(FaceSliderKey::eyeSize), 1.0);
    EXPECT_EQ(FaceSliders{}.setBy(FaceSliderKey::eyeSize, -0.25).get(FaceSliderKey::eyeSize), -0.25);
    EXPECT_EQ(toString(FaceSliderKey::mouthHeight), "FaceSliderKey.mouthHeight");
    EXPECT_EQ(FaceSliders::fromJson(sliders.toJson()), sliders);
    // Only eyeSize was set, yet jawWidth comes first, so sliders left at zero are written too.
    EXPECT_EQ(sliders.toJson().begin().key(), "jawWidth");

    // The second member alone makes the value count as not empty. The extra parentheses keep the
    // macro from splitting its argument at the comma inside the braces.
    EXPECT_FALSE((ImageLayerFaceLiquify{{}, 2}.isEmpty()));
    EXPECT_TRUE(ImageLayerFaceLiquify{}.isEmpty());
    ImageLayerFaceLiquify a;
    a.faces.emplace(1, sliders);
    a.faces.emplace(7, FaceSliders{}.setBy(FaceSliderKey::chinHeight, 0.5));
    // The same two faces are added in the opposite order, so neither equality nor the hash may
    // depend on insertion order.
    ImageLayerFaceLiquify b;
    b.faces.emplace(7, FaceSliders{}.setBy(FaceSliderKey::chinHeight, 0.5));
    b.faces.emplace(1, sliders);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
}

}  // namespace
}  // namespace vd
