#include "services/showcase/renderer/showcase_glb_triangles.h"

#include "gpu/phone_glb_fixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace vd {
namespace {

TEST(ShowcaseGlbTriangles, ReadsEveryMeshNodeWithItsTriangles) {
    const std::vector<ShowcaseNodeTriangles> nodes = readShowcaseGlbTriangles(test::phoneGlb());
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].name, "Body");
    EXPECT_EQ(nodes[0].corners.size(), 12u * 3u);  // a box
    EXPECT_EQ(nodes[1].name, "Screen");
    EXPECT_EQ(nodes[1].corners.size(), 2u * 3u);  // a quad
    EXPECT_FLOAT_EQ(nodes[1].corners[0].z, 0.0041f);
}

TEST(ShowcaseGlbTriangles, RayHitsTheNearestTriangleAsPosed) {
    const std::vector<ShowcaseNodeTriangles> nodes = readShowcaseGlbTriangles(test::phoneGlb());
    const auto& screen = nodes[1].corners;
    const glm::dvec3 eye{0, 0, 1};
    EXPECT_NEAR(*showcaseRayHit(eye, {0, 0, -1}, screen, glm::dmat4(1)), 1 - 0.0041, 1e-6);
    // Moved 0.2 m towards the eye; a ray beside it misses; a ray pointing away misses.
    const glm::dmat4 moved = glm::translate(glm::dmat4(1), {0, 0, 0.2});
    EXPECT_NEAR(*showcaseRayHit(eye, {0, 0, -1}, screen, moved), 0.8 - 0.0041, 1e-6);
    EXPECT_FALSE(showcaseRayHit({0.5, 0, 1}, {0, 0, -1}, screen, glm::dmat4(1)));
    EXPECT_FALSE(showcaseRayHit(eye, {0, 0, 1}, screen, glm::dmat4(1)));
    // The body box: the front face is nearer than the back face.
    EXPECT_NEAR(*showcaseRayHit(eye, {0, 0, -1}, nodes[0].corners, glm::dmat4(1)), 1 - 0.004, 1e-6);
}

TEST(ShowcaseGlbTriangles, RefusesForgedFilesWithoutReadingOutsideThem) {
    const QByteArray good = test::phoneGlb();
    auto patched = [&](const char* from, const char* to) {
        QByteArray bytes = good;
        const qsizetype at = bytes.indexOf(from);
        EXPECT_GE(at, 0) << from;
        bytes.replace(at, static_cast<qsizetype>(std::strlen(from)), to);
        return bytes;
    };
    const std::vector<QByteArray> bad{
        QByteArray(),
        good.left(20),
        QByteArray("gltf", 4) + good.mid(4),
        // Same lengths so the chunk layout stays: the count now runs past the binary.
        patched("\"count\":24", "\"count\":99"),
        patched("\"componentType\":5123", "\"componentType\":5126"),
        patched("\"byteLength\":", "\"byteLength\":9"),
    };
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_THROW(readShowcaseGlbTriangles(bad[i]), std::runtime_error) << "case " << i;
}

}  // namespace
}  // namespace vd
