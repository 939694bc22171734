/*
 * Renders small scenes made by hand and compares the resulting RGBA bytes with fixed values. The
 * square helper makes the geometry, draw sets up the camera, sky and row range and calls
 * rasterize, and centre picks the pixel to look at. The last two tests need no scene: they call
 * the environment lighting and the pixel resampling functions directly with inputs whose results
 * can be worked out by hand.
 */
#include "engine/render3d/software_renderer.h"
#include "engine/render3d/pixel_resample.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vd {
namespace {

// A square of side 2 at z = 0 facing +Z, every normal the given one.
ScenePtr square(std::array<float, 3> normal, bool withNormals = true) {
    auto mesh = std::make_shared<Mesh3D>();
    mesh->positions = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    if (withNormals)
        for (int i = 0; i < 4; ++i) mesh->normals.insert(mesh->normals.end(), normal.begin(), normal.end());
    // Both triangles run counter-clockwise seen from +Z and share the diagonal from corner 0 to
    // corner 2.
    mesh->indices = {0, 1, 2, 0, 2, 3};
    auto scene = std::make_shared<Scene3D>();
    scene->meshes = {mesh};
    scene->materials = {Material3D{.name = "white"}};
    scene->boundsMin = {-1, -1, 0};
    scene->boundsMax = {1, 1, 0};
    return scene;
}

// An environment of one black texel whose key light shines along +Z.
const EnvMapData* frontKey() {
    // Static because callers keep only the pointer. The 27 zeros are nine coefficients of three
    // channels, so they add no light of their own.
    static const EnvMapData data{1, 1, {0, 0, 0}, std::vector<float>(27, 0.0f), 0, {0, 0, 1}, {1, 1, 1}};
    return &data;
}

// A rowEnd of -1 draws down to the last row. The result holds only the rows asked for, so a band's
// first byte belongs to rowStart.
std::vector<uint8_t> draw(const Scene3D& scene, bool flat, int rowStart = 0, int rowEnd = -1, int size = 32,
                          const EnvMapData* environment = nullptr) {
    EnvironmentMap sky(environment, 1, 0);
    RasterRequest request{
        Camera3D{{0, 0, 0}, 4, 0, 0, 0, 35}, flat, size, size, std::nullopt, nullptr, rowStart, rowEnd};
    return rasterize(request, RenderScene::fromScene(scene), sky);
}

const uint8_t* centre(const std::vector<uint8_t>& rgba, int size = 32) {
    // For size 32 this is pixel (16, 16), at byte (16 × 32 + 16) × 4 = 2112. The pointer looks
    // into the vector, which must outlive it.
    return rgba.data() + (static_cast<size_t>(size / 2) * size + size / 2) * 4;
}

TEST(SoftwareRenderer, ShadesByTheRulesOfEachCase) {
    const glm::dvec3 key = glm::normalize(glm::dvec3(0.45, 0.7, 0.55));
    struct Case {
        const char* name;
        ScenePtr scene;
        bool flat;
        int value;
        const EnvMapData* environment = nullptr;
    } cases[] = {
        {"flat, turned away from the key", square({0, 0, -1}), true, 209},
        {"flat, lit head-on", square({0, 0, 1}), true, 255, frontKey()},
        {"flat, nearly head-on", square({float(key.x), float(key.y), float(key.z)}), true, 254},
        {"no normals, flat", square({0, 0, 1}, false), true, 216},
        {"no normals, full", square({0, 0, 1}, false), false, 216},
    };
    for (const Case& c : cases) {
        // Held in a variable because p points into it.
        const std::vector<uint8_t> rgba = draw(*c.scene, c.flat, 0, -1, 32, c.environment);
        const uint8_t* p = centre(rgba);
        EXPECT_EQ(p[0], c.value) << c.name;
        EXPECT_EQ(p[2], c.value) << c.name;
        EXPECT_EQ(p[3], 255) << c.name;
        EXPECT_EQ(rgba[0], 0) << c.name;  // the corner is uncovered: (0, 0, 0, 0)
        EXPECT_EQ(rgba[3], 0) << c.name;
    }
}

TEST(SoftwareRenderer, BandsJoinToTheWholeFrame) {
    const ScenePtr scene = square({0, 0.6f, 0.8f});
    const std::vector<uint8_t> whole = draw(*scene, false);
    // The end row is excluded: rows 0 to 15 here and 16 to 31 below make up the 32 of the whole
    // frame. A pixel therefore has to be shaded by its place in the frame, not in its band.
    std::vector<uint8_t> joined = draw(*scene, false, 0, 16);
    const std::vector<uint8_t> lower = draw(*scene, false, 16, 32);
    joined.insert(joined.end(), lower.begin(), lower.end());
    EXPECT_EQ(joined, whole);
    // An empty range gives no bytes and is not an error.
    EXPECT_TRUE(draw(*scene, false, 5, 5).empty());
}

TEST(SoftwareRenderer, SkipsTrianglesBehindTheEyeAndRefusesBadIndices) {
    auto behind = std::make_shared<Scene3D>(*square({0, 0, 1}));
    // Copying the scene copies only pointers to its meshes, so the mesh is copied as well before
    // its corners change.
    auto moved = std::make_shared<Mesh3D>(*behind->meshes[0]);
    for (size_t i = 2; i < moved->positions.size(); i += 3) moved->positions[i] = 9;  // past the eye at z = 4
    behind->meshes = {moved};
    const std::vector<uint8_t> rgba = draw(*behind, false);
    EXPECT_TRUE(std::all_of(rgba.begin(), rgba.end(), [](uint8_t b) { return b == 0; }));

    // Far off the frame, where a corner's pixel is past any int: nothing is drawn, and at once.
    auto far = std::make_shared<Scene3D>(*square({0, 0, 1}));
    auto shifted = std::make_shared<Mesh3D>(*far->meshes[0]);
    for (size_t i = 0; i < shifted->positions.size(); i += 3) {
        // Scaled by 1000 first because floats near 1e9 lie 64 apart: a square of side 2 would
        // collapse to a point, and the test would not have a real triangle.
        shifted->positions[i] = shifted->positions[i] * 1000 + 1e9f;
        shifted->positions[i + 1] = shifted->positions[i + 1] * 1000 - 1e9f;
    }
    far->meshes = {shifted};
    const std::vector<uint8_t> offFrame = draw(*far, false);
    EXPECT_TRUE(std::all_of(offFrame.begin(), offFrame.end(), [](uint8_t b) { return b == 0; }));

    auto bad = std::make_shared<Scene3D>(*square({0, 0, 1}));
    auto broken = std::make_shared<Mesh3D>(*bad->meshes[0]);
    // The square has four vertices, so index 40 must be refused instead of read past the array.
    broken->indices[1] = 40;
    bad->meshes = {broken};
    EXPECT_THROW(draw(*bad, false), std::out_of_range);
}

TEST(EnvironmentLighting, MatchesTheReferenceValues) {
    double uv[2];
    equirectUnitDirToUv(uv, 0, 0, -1);
    EXPECT_NEAR(uv[0], 0.5, 1e-12);
    // The tolerance is smaller than the gap to one half, so an exact 0.5 would fail here: the
    // mapping's own value is what is held.
    EXPECT_NEAR(uv[1], 0.49998, 1e-5);
    equirectUnitDirToUv(uv, 1, 0, 0);
    EXPECT_NEAR(uv[0], 0.75, 1e-6);
    equirectUnitDirToUv(uv, 0, -1, 0);
    EXPECT_NEAR(uv[1], 1, 1e-9);

    // Without a map the sky falls back on built-in colours, bright above, dark below and in
    // between at the horizon.
    EnvironmentMap sky(nullptr, 1, 0);
    const struct {
        std::array<double, 3> direction, colour;
    } skies[] = {
        {{0, 1, 0}, {1.2875, 1.2875, 1.3475}}, {{0, -1, 0}, {0.22, 0.22, 0.241}}, {{0, 0, -1}, {0.72, 0.72, 0.766}}};
    for (const auto& s : skies) {
        double out[3];
        sky.reflection(out, s.direction[0], s.direction[1], s.direction[2], 0.5);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[c], s.colour[c], 1e-9);
    }

    // Coefficient 6 alone gives its standard irradiance weight times 3z² − 1 in every direction.
    EnvMapData data;
    data.sh.assign(27, 0.0f);
    // Three channels to a coefficient put number 6 at 18, 19 and 20.
    data.sh[18] = data.sh[19] = data.sh[20] = 1.0f;
    for (double z : {1.0, 0.8, 0.5}) {
        float e[3];
        // Keeps the direction at unit length: z = 0.8 gives x = 0.6.
        const double x = std::sqrt(1 - z * z);
        data.evaluateSh(e, x, 0, z);
        // At z = 0.5 the factor is 3 × 0.25 - 1 = -0.25, and the negative light is clamped to 0.
        EXPECT_NEAR(e[0], std::max(0.0, 0.07884793348 * (3 * z * z - 1)), 1e-7) << z;
    }
}

TEST(PixelResample, AveragesByAreaAndFindsTheSilhouette) {
    // 3 × 1 to 2 × 1: the middle pixel counts half for each side.
    const std::vector<uint8_t> row{0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255};
    // Each result pixel spans 1.5 source pixels: (0 + 90 / 2) / 1.5 = 30 and (90 / 2 + 180) / 1.5
    // = 150.
    const std::vector<uint8_t> halves = downsampleRgba(row, 3, 1, 2, 1);
    EXPECT_EQ(halves[0], 30);
    EXPECT_EQ(halves[4], 150);

    // Lowest opaque row 90 of 100: the edges come from rows 86 to 90, not from row 50.
    std::vector<uint8_t> image(100 * 100 * 4, 0);
    auto set = [&](int x, int y) { image[(static_cast<size_t>(y) * 100 + x) * 4 + 3] = 255; };
    set(10, 50), set(95, 50), set(40, 86), set(60, 90), set(70, 85);
    const auto silhouette = scanSilhouette(image.data(), 100, 100);
    ASSERT_TRUE(silhouette);
    // Lowest row, left edge, right edge. The pixel at x = 70 in row 85 lies one row above the
    // range and must not widen it.
    EXPECT_EQ(*silhouette, (std::array<int, 3>{90, 40, 60}));
    // Pixels with alpha 8 are too faint to count, so nothing is found.
    EXPECT_FALSE(scanSilhouette(std::vector<uint8_t>(16 * 4, 8).data(), 4, 4));
}

}  // namespace
}  // namespace vd
