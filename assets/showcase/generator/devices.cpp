/*
 * Builds the showcase's 3D models from code: phones, tablets, a foldable, a laptop, a curved
 * backdrop and stage props. A builder fills the scene of its ModelBuild with materials and named
 * mesh nodes, then writes to the geometry JSON what goes with the model, such as the screen's
 * place. Bounds come from the finished scene, so they are read after the last mesh is added.
 * Moving parts hang under a node of their own but keep model-space vertices, so the JSON also
 * carries the hinge or pivot to turn them about. The recipe table at the end pairs model names
 * with the functions that build them.
 */
#include "devices.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <numbers>

namespace vd::showcase_assets {

namespace {

using Json = nlohmann::ordered_json;
constexpr float kPi = std::numbers::pi_v<float>;
// Screens float this far above the glass so they never fight it for depth.
constexpr float kScreenLift = 0.0003f;

// Rounding in double drops the tail a widened float would print, so 0.0716f is written as 0.0716.
Json vec(glm::vec3 v) {
    const auto round6 = [](float x) {
        const double r = std::round(static_cast<double>(x) * 1e6) / 1e6;
        // The comparison also catches negative zero: -0.0000002 rounds to -0.0 and is written as
        // 0.0.
        return r == 0 ? 0.0 : r;
    };
    return Json::array({round6(v.x), round6(v.y), round6(v.z)});
}

// Centre, normal and up are in model space. Callers pass unit vectors at right angles, and the
// width runs along the axis across both.
Json screenJson(float w, float h, glm::vec3 centre, glm::vec3 normal, glm::vec3 up) {
    return Json{{"width", std::round(w * 1e6) / 1e6},
                {"height", std::round(h * 1e6) / 1e6},
                {"center", vec(centre)},
                {"normal", vec(normal)},
                {"up", vec(up)}};
}

// Call this after the last addMeshNode, or the later meshes are missing from the box.
Json boundsJson(const GlbScene& scene) {
    const auto [lo, hi] = scene.bounds();
    return Json{{"min", vec(lo)}, {"max", vec(hi)}};
}

// Products with this matrix apply right to left, so at(p) * rotation turns a mesh about its own
// origin first and moves it second.
glm::mat4 at(glm::vec3 t) {
    return glm::translate(glm::mat4(1), t);
}

// The look every device shares besides its finish.
struct DeviceMaterials {
    // Ids returned by addMaterial, meaningful for the scene they were added to.
    int body, glass, screen, camera, lens, buttons;
};

DeviceMaterials deviceMaterials(GlbScene& s, uint32_t finish, float roughness, float metallic) {
    return {s.addMaterial({"Body", finish, roughness, metallic}),
            s.addMaterial({"Glass", 0x050506, 0.06f, 0.0f}),
            s.addMaterial({"Screen", 0x000000, 0.12f, 0.0f}),
            s.addMaterial({"Camera", finish, std::max(0.12f, roughness - 0.15f), metallic}),
            s.addMaterial({"Lens", 0x0B0C10, 0.05f, 0.4f}),
            s.addMaterial({"Buttons", finish, roughness, metallic})};
}

// Shape of the camera bump on the back. With none, the phone gets neither a Camera nor a Lens
// node.
enum class Bump { island, pill, plateau, none };

// Lengths are in metres, so a w of 0.0716 is 71.6 mm. The recipes fill this struct by position, so
// reordering or inserting a field silently shifts their numbers.
struct PhoneSpec {
    float w, h, d, radius, bevel;
    float screenW, screenH, screenRadius;
    Bump bump;
    uint32_t finish;
    float roughness, metallic;
    bool punchHole;
};

// Lenses as short dark cylinders facing -z, their centres on the back face of the bump.
Mesh lenses(const std::vector<glm::vec2>& centres, float radius, float backZ, float depth) {
    Mesh m;
    // Cylinders are modelled along y. Turning by -90 degrees about x sends +y to -z, so a lens
    // starts at backZ and ends at backZ - depth.
    const glm::mat4 facingBack = glm::rotate(glm::mat4(1), -kPi / 2, glm::vec3(1, 0, 0));
    for (const glm::vec2& c : centres) {
        Mesh ring = cylinder(radius, 0, depth, depth * 0.4f, 40).transformed(at({c, backZ}) * facingBack);
        m.append(ring);
    }
    return m;
}

// Side keys: small rounded slabs standing proud of the frame.
Mesh sideButtons(float halfW, const std::vector<std::pair<float, float>>& left,
                 const std::vector<std::pair<float, float>>& right) {
    // The pairs hold the key's centre height and its length. A key is 0.0023 wide and centred
    // 0.00005 inside the frame's side, so it reaches 0.0011 out and 0.0012 in; the buried part
    // keeps it joined to the body.
    Mesh m;
    const float proud = 0.0007f, thick = 0.0032f;
    const auto add = [&](float x, float y, float len) {
        m.append(
            roundedSlab(0.0016f + proud, len, thick, Corners::all(0.0008f), 0.0005f, 4, 2).transformed(at({x, y, 0})));
    };
    for (const auto& [y, len] : left) add(-halfW + 0.0004f - proud / 2, y, len);
    for (const auto& [y, len] : right) add(halfW - 0.0004f + proud / 2, y, len);
    return m;
}

// The body is centred on the origin with the screen facing +z, and everything else is placed from
// its front and back faces. The front is layered by height: glass at 0.0001 above the body, screen
// at 0.0003, and the camera dot on top.
ModelBuild phone(const PhoneSpec& p) {
    ModelBuild out;
    GlbScene& s = out.scene;
    const DeviceMaterials mats = deviceMaterials(s, p.finish, p.roughness, p.metallic);
    s.addMeshNode("Body", roundedSlab(p.w, p.h, p.d, Corners::all(p.radius), p.bevel, 12, 5), mats.body);
    const float front = p.d / 2;
    // The glass covers the flat face inside the bevel plus 0.0002 on either side, and the corner
    // radius grows by the same 0.0002 to stay concentric. For w = 0.0716 and bevel = 0.0016 it is
    // 0.0688 wide.
    s.addMeshNode("Glass",
                  roundedPlate({0, 0, front + 0.0001f}, {1, 0, 0}, {0, 1, 0}, p.w - 2 * p.bevel + 0.0004f,
                               p.h - 2 * p.bevel + 0.0004f, p.radius - p.bevel + 0.0002f, 12),
                  mats.glass);
    const glm::vec3 screenCentre{0, 0, front + kScreenLift};
    s.addMeshNode("Screen", roundedPlate(screenCentre, {1, 0, 0}, {0, 1, 0}, p.screenW, p.screenH, p.screenRadius, 12),
                  mats.screen);
    if (p.punchHole) {
        // Turning by +90 degrees about x points the thin disc towards +z. Its face ends 0.00005
        // above the screen, which keeps the dot visible instead of level with the picture.
        Mesh hole = cylinder(0.0018f, 0, 0.00005f, 0, 32)
                        .transformed(at({0, p.screenH / 2 - 0.006f, front + kScreenLift}) *
                                     glm::rotate(glm::mat4(1), kPi / 2, glm::vec3(1, 0, 0)));
        s.addMeshNode("FrontCamera", hole, mats.lens);
    }
    const float back = -p.d / 2;
    switch (p.bump) {
        case Bump::island: {
            // The slab is bumpD * 2 thick and centred on the back face, so half is sunk in the
            // body and bumpD stands out. The lenses therefore start at back - bumpD; the other
            // bump shapes work the same way.
            const float size = p.w * 0.46f, bumpD = 0.0016f;
            const glm::vec2 c{-p.w / 2 + 0.004f + size / 2, p.h / 2 - 0.004f - size / 2};
            s.addMeshNode("Camera",
                          roundedSlab(size, size, bumpD * 2, Corners::all(size * 0.26f), 0.0007f, 10, 3)
                              .transformed(at({c, back})),
                          mats.camera);
            // Two lenses are stacked on the -x side and the third sits midway between them on the
            // +x side. Offsets and radius scale with the bump, so the group keeps its proportions
            // on a phone of another width.
            const float o = size * 0.24f;
            s.addMeshNode("Lens",
                          lenses({c + glm::vec2(-o, o), c + glm::vec2(-o, -o), c + glm::vec2(o, 0)}, size * 0.17f,
                                 back - bumpD, 0.0012f),
                          mats.lens);
            break;
        }
        case Bump::pill: {
            // The pill has a fixed size, unlike the island. Its corner radius stays 0.0002 under
            // half the width, which leaves a short straight edge between the corners instead of
            // one of zero length.
            const float pw = 0.016f, ph = 0.040f, bumpD = 0.0014f;
            const glm::vec2 c{-p.w / 2 + 0.0075f + pw / 2, p.h / 2 - 0.0075f - ph / 2};
            s.addMeshNode("Camera",
                          roundedSlab(pw, ph, bumpD * 2, Corners::all(pw / 2 - 0.0002f), 0.0006f, 10, 3)
                              .transformed(at({c, back})),
                          mats.camera);
            // Centres 0.012 apart with a radius of 0.0052 leave 0.0016 between neighbouring
            // lenses.
            s.addMeshNode("Lens",
                          lenses({c + glm::vec2(0, 0.012f), c + glm::vec2(0, 0), c + glm::vec2(0, -0.012f)}, 0.0052f,
                                 back - bumpD, 0.0009f),
                          mats.lens);
            break;
        }
        case Bump::plateau: {
            // The bar runs across the back between the two bevels, so its width follows the phone
            // while its height stays 0.026. Its upper edge lies 0.014 below the top of the phone.
            const float bh = 0.026f, bumpD = 0.0022f;
            const glm::vec2 c{0, p.h / 2 - 0.014f - bh / 2};
            s.addMeshNode("Camera",
                          roundedSlab(p.w - 2 * p.bevel, bh, bumpD * 2, Corners::all(bh / 2 - 0.0003f), 0.0009f, 10, 3)
                              .transformed(at({c, back})),
                          mats.camera);
            s.addMeshNode("Lens",
                          lenses({c + glm::vec2(-0.020f, 0), c + glm::vec2(-0.006f, 0), c + glm::vec2(0.010f, 0)},
                                 0.0055f, back - bumpD, 0.0009f),
                          mats.lens);
            break;
        }
        case Bump::none:
            break;
    }
    // Keys are measured down from the top edge, so they keep their distance to it when the height
    // changes.
    const float y0 = p.h / 2;
    s.addMeshNode("Buttons",
                  sideButtons(p.w / 2, {{y0 - 0.040f, 0.010f}, {y0 - 0.056f, 0.016f}}, {{y0 - 0.050f, 0.022f}}),
                  mats.buttons);
    out.geometry["screen"] = screenJson(p.screenW, p.screenH, screenCentre, {0, 0, 1}, {0, 1, 0});
    out.geometry["bounds"] = boundsJson(s);
    return out;
}

// Same layering and axes as the phone, with corner radius, bevel and camera size fixed for both
// tablet sizes.
ModelBuild tablet(float w, float h, float d, float screenW, float screenH, uint32_t finish) {
    ModelBuild out;
    GlbScene& s = out.scene;
    const DeviceMaterials mats = deviceMaterials(s, finish, 0.32f, 0.85f);
    const float radius = 0.0125f, bevel = 0.0011f;
    s.addMeshNode("Body", roundedSlab(w, h, d, Corners::all(radius), bevel, 12, 4), mats.body);
    const float front = d / 2;
    s.addMeshNode("Glass",
                  roundedPlate({0, 0, front + 0.0001f}, {1, 0, 0}, {0, 1, 0}, w - 2 * bevel + 0.0004f,
                               h - 2 * bevel + 0.0004f, radius - bevel, 12),
                  mats.glass);
    const glm::vec3 screenCentre{0, 0, front + kScreenLift};
    s.addMeshNode("Screen", roundedPlate(screenCentre, {1, 0, 0}, {0, 1, 0}, screenW, screenH, 0.009f, 12),
                  mats.screen);
    const float size = 0.026f;
    const glm::vec2 c{-w / 2 + 0.007f + size / 2, h / 2 - 0.007f - size / 2};
    // Half of the 0.0024 thickness stands out of the back, which is why the lenses below start at
    // -d / 2 - 0.0012. Change the two together.
    s.addMeshNode("Camera",
                  roundedSlab(size, size, 0.0024f, Corners::all(0.007f), 0.0006f, 8, 3).transformed(at({c, -d / 2})),
                  mats.camera);
    s.addMeshNode(
        "Lens",
        lenses({c + glm::vec2(-0.005f, 0.005f), c + glm::vec2(0.005f, -0.005f)}, 0.0042f, -d / 2 - 0.0012f, 0.0008f),
        mats.lens);
    s.addMeshNode("Buttons", sideButtons(w / 2, {}, {{h / 2 - 0.030f, 0.012f}, {h / 2 - 0.046f, 0.012f}}),
                  mats.buttons);
    out.geometry["screen"] = screenJson(screenW, screenH, screenCentre, {0, 0, 1}, {0, 1, 0});
    out.geometry["bounds"] = boundsJson(s);
    return out;
}

// The foldable, built open flat: the left leaf is fixed, the right leaf ("LeafFront") swings
// about the hinge line at the front face so the inner halves meet; its back carries the cover screen.
ModelBuild foldable() {
    ModelBuild out;
    GlbScene& s = out.scene;
    const float leafW = 0.0663f, h = 0.1545f, d = 0.0061f, radius = 0.0085f, bevel = 0.0012f, gap = 0.0004f;
    const DeviceMaterials mats = deviceMaterials(s, 0x2B2D31, 0.38f, 0.75f);
    const int leafBody = s.addMaterial({"LeafBody", 0x2B2D31, 0.38f, 0.75f});
    const int spineMat = s.addMaterial({"Spine", 0x1E1F22, 0.45f, 0.9f});
    // The large radius goes to the outer corners and the tight 0.0015 to those along the hinge.
    // The right leaf has the same values mirrored.
    const Corners leftCorners{radius, 0.0015f, 0.0015f, radius};
    const Corners rightCorners{0.0015f, radius, radius, 0.0015f};
    // Centre of a leaf, measured from the hinge line at x = 0: 0.03315 + 0.0002 = 0.03335, which
    // leaves the gap of 0.0004 between the leaves.
    const float cx = leafW / 2 + gap / 2;
    s.addMeshNode("Body", roundedSlab(leafW, h, d, leftCorners, bevel, 12, 4).transformed(at({-cx, 0, 0})), mats.body);
    const float front = d / 2;
    // The inner screen spans both leaves: 2 * 0.0663 - 0.004 = 0.1286 wide. Its halves are 0.0643
    // wide with centres at x = ±0.03215, so they meet exactly at x = 0.
    const float innerW = 2 * leafW - 0.004f, innerH = h - 0.0050f;
    const auto halfScreen = [&](float sign, float uFrom) {
        // One half of the inner screen; UVs continue across the fold so one picture spans both.
        Mesh m = roundedPlate({sign * innerW / 4, 0, front + kScreenLift}, {1, 0, 0}, {0, 1, 0}, innerW / 2, innerH,
                              0.0001f, 2);
        // Squeezes the half's own 0 to 1 range into its share of the picture: 0 to 0.5 on the left
        // leaf, 0.5 to 1 on the right.
        for (glm::vec2& uv : m.uvs) uv.x = uFrom + uv.x * 0.5f;
        return m;
    };
    // The inner glass in two halves, one per leaf, so the front leaf takes its half along.
    const float glassW = leafW - bevel, glassX = gap / 2 + glassW / 2;
    const auto glassHalf = [&](float sign) {
        return roundedPlate({sign * glassX, 0, front + 0.0001f}, {1, 0, 0}, {0, 1, 0}, glassW, h - 2 * bevel, 0.0012f,
                            4);
    };
    s.addMeshNode("Glass", glassHalf(-1), mats.glass);
    s.addMeshNode("ScreenInnerL", halfScreen(-1, 0.0f), mats.screen);
    // Camera on the fixed leaf's back: it stays outside when folded.
    const float back = -d / 2;
    const glm::vec2 camC{-cx - leafW / 2 + 0.0095f, h / 2 - 0.030f};
    s.addMeshNode(
        "Camera",
        roundedSlab(0.012f, 0.044f, 0.0036f, Corners::all(0.0058f), 0.0005f, 8, 3).transformed(at({camC, back})),
        mats.camera);
    s.addMeshNode(
        "Lens",
        lenses({camC + glm::vec2(0, 0.014f), camC, camC + glm::vec2(0, -0.014f)}, 0.0044f, back - 0.0018f, 0.0008f),
        mats.lens);
    // The spine: a half-round cover behind the hinge.
    const float spineR = 0.0029f;
    // The radius of 0.0029 is just under half the leaf depth, 0.00305, so the cylinder fills the
    // gap between the leaves without rising above their front or back faces.
    Mesh spine = cylinder(spineR, -h / 2 + 0.004f, h / 2 - 0.004f, 0.0008f, 40);
    s.addMeshNode("Spine", spine.transformed(at({0, 0, 0})), spineMat);

    // Whatever must swing with the right leaf is given this node as parent. The node gets no
    // transform here and the vertices stay in model space, so a turn has to be made about the
    // hinge point written below, not about the node's origin.
    const int leaf = s.addNode("LeafFront");
    s.addMeshNode("LeafBody", roundedSlab(leafW, h, d, rightCorners, bevel, 12, 4).transformed(at({cx, 0, 0})),
                  leafBody, leaf);
    s.addMeshNode("Glass", glassHalf(1), mats.glass, leaf);
    s.addMeshNode("ScreenInnerR", halfScreen(1, 0.5f), mats.screen, leaf);
    const float coverW = leafW - 0.0075f, coverH = h - 0.0120f;
    const glm::vec3 coverCentre{cx, 0, back - kScreenLift};
    // The plate's first axis is -x, so its normal, the cross product with +y, is -z. That makes
    // the cover face backwards and its picture read unmirrored from behind.
    s.addMeshNode("CoverGlass",
                  roundedPlate({cx, 0, back - 0.0001f}, {-1, 0, 0}, {0, 1, 0}, leafW - 2 * bevel, h - 2 * bevel,
                               radius - bevel, 10),
                  mats.glass, leaf);
    s.addMeshNode("ScreenOuter", roundedPlate(coverCentre, {-1, 0, 0}, {0, 1, 0}, coverW, coverH, 0.006f, 10),
                  mats.screen, leaf);
    s.addMeshNode("Buttons", sideButtons(leafW + gap / 2, {}, {{h / 2 - 0.045f, 0.020f}}), mats.buttons, leaf);

    // The cover screen is the one reported as "screen"; the unfolded display goes under
    // "innerScreen".
    out.geometry["screen"] = screenJson(coverW, coverH, coverCentre, {0, 0, -1}, {0, 1, 0});
    out.geometry["bounds"] = boundsJson(s);
    out.geometry["innerScreen"] = screenJson(innerW, innerH, {0, 0, front + kScreenLift}, {0, 0, 1}, {0, 1, 0});
    // The spine radius is repeated as a double literal, since widening the float would print a
    // long tail. Keep it equal to spineR. The hinge point lies on the front face, so the turn
    // brings the inner faces together.
    out.geometry["hinge"] =
        Json{{"point", vec({0, 0, front})}, {"axis", vec({0, -1, 0})}, {"back", vec({0, 0, -1})},
             {"spineRadius", 0.0029},       {"spineInset", 0.0},       {"spineClosedBulge", 0.0029}};
    return out;
}

// The laptop at its rest opening: the base on y = 0 with the front towards +z, the lid under
// "LidPivot" turning about the x axis through the pivot.
ModelBuild laptop() {
    ModelBuild out;
    GlbScene& s = out.scene;
    const float w = 0.3122f, depth = 0.2212f, baseH = 0.0155f, restAngle = 110.0f;
    const uint32_t finish = 0x2E2F32;
    const int base = s.addMaterial({"Base", finish, 0.3f, 1.0f});
    const int polish = s.addMaterial({"BasePolish", finish, 0.08f, 1.0f});
    const int palm = s.addMaterial({"PalmRest", finish, 0.3f, 1.0f});
    const int keyWell = s.addMaterial({"KeyWell", 0x050506, 0.87f, 0.0f});
    const int keys = s.addMaterial({"Keys", 0x070708, 0.82f, 0.0f});
    const int touchId = s.addMaterial({"TouchId", 0x070708, 0.82f, 0.0f});
    const int trackpad = s.addMaterial({"Trackpad", 0xDADBDD, 0.38f, 1.0f});
    const int grilles = s.addMaterial({"SpeakerGrilles", 0x020202, 0.9f, 1.0f});
    const int hingeMat = s.addMaterial({"Hinge", 0x2A2B2E, 0.4f, 1.0f});
    const int body = s.addMaterial({"Body", finish, 0.3f, 1.0f});
    const int bezel = s.addMaterial({"Bezel", 0x050506, 0.08f, 0.0f});
    const int screenMat = s.addMaterial({"Screen", 0x000000, 0.12f, 0.0f});

    // Slabs modelled along z are stood on the deck by turning them to lie in the xz plane.
    const glm::mat4 flat = glm::rotate(glm::mat4(1), -kPi / 2, glm::vec3(1, 0, 0));
    const auto deckSlab = [&](float sw, float sd, float th, float r, float bevelR, glm::vec3 c) {
        return roundedSlab(sw, sd, th, Corners::all(r), bevelR, 8, 3).transformed(at(c) * flat);
    };
    // The base fills y from 0 to 0.0147 and the polished layer from 0.0147 to 0.0155, so together
    // they are exactly baseH high.
    s.addMeshNode("Base", deckSlab(w, depth, baseH - 0.0008f, 0.012f, 0.004f, {0, (baseH - 0.0008f) / 2, 0}), base);
    s.addMeshNode("BasePolish",
                  deckSlab(w - 0.003f, depth - 0.003f, 0.0008f, 0.0105f, 0.0003f, {0, baseH - 0.0004f, 0}), polish);
    const float top = baseH;
    const float kbW = 0.272f, kbD = 0.105f, kbZ = -0.028f;
    s.addMeshNode("PalmRest",
                  deckSlab(w - 0.006f, 0.004f, 0.0002f, 0.001f, 0.00005f, {0, top + 0.0001f, depth / 2 - 0.004f}),
                  palm);
    // The well is 0.0002 thick and lies on the deck. The keys, 0.0008 thick and centred at top +
    // 0.0006, start exactly at its upper face.
    s.addMeshNode("KeyWell", deckSlab(kbW, kbD, 0.0002f, 0.004f, 0.00005f, {0, top + 0.0001f, kbZ}), keyWell);
    Mesh keyMesh;
    const int rows = 6, cols = 14;
    const float pitchX = kbW / cols, pitchZ = kbD / rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (r == 0 && c == cols - 1) continue;  // that place holds the fingerprint key
            // A key leaves 0.0025 of its pitch free: 0.0175 - 0.0025 = 0.015 deep, or 0.0105 -
            // 0.0025 = 0.008 in row 0, the shallow row nearest the hinge. The row still takes a
            // full pitch, so the other rows stay evenly spaced.
            const float kw = pitchX - 0.0025f, kd = (r == 0 ? pitchZ * 0.6f : pitchZ) - 0.0025f;
            keyMesh.append(
                deckSlab(kw, kd, 0.0008f, 0.0015f, 0.0003f,
                         {-kbW / 2 + pitchX * (c + 0.5f), top + 0.0006f, kbZ - kbD / 2 + pitchZ * (r + 0.5f)}));
        }
    }
    // Keys take the legends picture over the whole keyboard: UVs from their place on it.
    for (size_t i = 0; i < keyMesh.positions.size(); ++i) {
        const glm::vec3 p = keyMesh.positions[i];
        // The picture is projected straight down: u runs from the left edge to the right, v from
        // the back edge at z = -0.0805 to the front at 0.0245. The keyboard's size and place must
        // match those used to set the keys above.
        keyMesh.uvs[i] = {(p.x + kbW / 2) / kbW, (p.z - (kbZ - kbD / 2)) / kbD};
    }
    s.addMeshNode("Keys", keyMesh, keys);
    // Uses the size and centre the loop would have given the last key of row 0, so it fills the
    // place skipped there.
    s.addMeshNode("TouchId",
                  deckSlab(pitchX - 0.0025f, pitchZ * 0.6f - 0.0025f, 0.0008f, 0.0015f, 0.0003f,
                           {-kbW / 2 + pitchX * (cols - 0.5f), top + 0.0006f, kbZ - kbD / 2 + pitchZ * 0.5f}),
                  touchId);
    s.addMeshNode("Trackpad", deckSlab(0.150f, 0.095f, 0.0003f, 0.006f, 0.0001f, {0, top + 0.00015f, 0.060f}),
                  trackpad);
    Mesh grille;
    for (const float side : {-1.0f, 1.0f})
        grille.append(
            deckSlab(0.010f, kbD, 0.0002f, 0.002f, 0.00005f, {side * (kbW / 2 + 0.0085f), top + 0.0001f, kbZ}));
    s.addMeshNode("SpeakerGrilles", grille, grilles);

    const glm::vec3 pivot{0, top, -depth / 2 + 0.006f};
    // Lays the cylinder's y axis along x. Its ends are symmetric, so the direction of the turn
    // does not matter.
    const glm::mat4 alongX = glm::rotate(glm::mat4(1), kPi / 2, glm::vec3(0, 0, 1));
    s.addMeshNode("Hinge", cylinder(0.0055f, -0.115f, 0.115f, 0.001f, 32).transformed(at(pivot) * alongX), hingeMat);

    // The lid in its own frame: x across, y up from the pivot, the screen face at z = 0 facing +z;
    // then tilted back to the rest opening.
    const float lidH = 0.2152f, lidT = 0.0062f;
    // Upright is 90 degrees, so an opening of 110 tilts the lid back by 20.
    const float tilt = glm::radians(restAngle - 90.0f);
    // Read from the right: tilt about x at the origin, then move to the pivot. A lid mesh must be
    // in the lid's frame before this is applied. The negative angle sends the upper edge towards
    // -z, away from the keyboard.
    const glm::mat4 lidPose = at(pivot) * glm::rotate(glm::mat4(1), -tilt, glm::vec3(1, 0, 0));
    const int lid = s.addNode("LidPivot");
    // The slab is pushed back by half its thickness, so its front face is the z = 0 plane that the
    // bezel and screen are lifted from.
    s.addMeshNode("Body",
                  roundedSlab(w, lidH, lidT, Corners::all(0.012f), 0.0025f, 10, 4)
                      .transformed(lidPose * at({0, lidH / 2 + 0.002f, -lidT / 2})),
                  body, lid);
    s.addMeshNode(
        "Bezel",
        roundedPlate({0, lidH / 2 + 0.002f, 0.0001f}, {1, 0, 0}, {0, 1, 0}, w - 0.005f, lidH - 0.005f, 0.0095f, 10)
            .transformed(lidPose),
        bezel, lid);
    const float screenW = 0.3024f, screenH = 0.1964f;
    const glm::vec3 localCentre{0, 0.0185f + screenH / 2, kScreenLift};
    s.addMeshNode("Screen",
                  roundedPlate(localCentre, {1, 0, 0}, {0, 1, 0}, screenW, screenH, 0.0075f, 10).transformed(lidPose),
                  screenMat, lid);
    // The centre is a point, so w = 1 lets the pivot's offset count; the directions below use w =
    // 0 and are only turned. At 20 degrees the normal is about (0, 0.342, 0.940).
    const glm::vec3 centre = glm::vec3(lidPose * glm::vec4(localCentre, 1));
    const glm::vec3 normal = glm::normalize(glm::vec3(lidPose * glm::vec4(0, 0, 1, 0)));
    const glm::vec3 up = glm::normalize(glm::vec3(lidPose * glm::vec4(0, 1, 0, 0)));
    out.geometry["screen"] = screenJson(screenW, screenH, centre, normal, up);
    out.geometry["bounds"] = boundsJson(s);
    // The lid's vertices already contain the rest opening, so a turn for another angle is the
    // difference from restAngle, made about this pivot.
    out.geometry["lidRig"] = Json{{"pivot", vec(pivot)}, {"restAngle", restAngle}, {"maxAngle", 135.0}};
    return out;
}

// The sweep the device stands in: a floor that curves up into a back wall.
ModelBuild cyclorama() {
    ModelBuild out;
    const float floorY = -0.1f, halfW = 4.0f, front = 3.0f, bendZ = -1.0f, radius = 0.8f, wallTop = 4.0f;
    std::vector<std::pair<glm::vec3, glm::vec3>> profile;  // (y, z) point and normal, front to top
    profile.push_back({{0, floorY, front}, {0, 1, 0}});
    for (int i = 0; i <= 24; ++i) {
        const float t = (kPi / 2) * static_cast<float>(i) / 24;
        // Quarter circle about y = 0.7, z = -1, with normals pointing to its centre. It starts at
        // the floor with an upward normal and ends at z = -1.8 facing +z, so shading runs on
        // smoothly into the flat parts.
        profile.push_back(
            {{0, floorY + radius - radius * std::cos(t), bendZ - radius * std::sin(t)}, {0, std::cos(t), std::sin(t)}});
    }
    profile.push_back({{0, floorY + wallTop, bendZ - radius}, {0, 0, 1}});
    Mesh m;
    float run = 0;
    const int columns = 16;
    for (size_t i = 0; i < profile.size(); ++i) {
        // Length walked along the profile, used for v. Dividing by 8, the full width of the sweep,
        // gives u and v the same scale, so a texture is not stretched. The total is about 8.46, so
        // v ends slightly above 1.
        if (i > 0) run += glm::length(profile[i].first - profile[i - 1].first);
        for (int c = 0; c <= columns; ++c) {
            const float x = -halfW + 2 * halfW * static_cast<float>(c) / columns;
            m.positions.push_back({x, profile[i].first.y, profile[i].first.z});
            m.normals.push_back(profile[i].second);
            m.uvs.push_back({static_cast<float>(c) / columns, run / 8.0f});
        }
    }
    const auto row = static_cast<uint32_t>(columns + 1);
    for (uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (uint32_t c = 0; c < static_cast<uint32_t>(columns); ++c) {
            // Corners of one cell: a and b in this row, d and e in the next. With 17 vertices to a
            // row the first cell is 0, 1, 17, 18. The order a, b, d makes the floor triangles face
            // up, in line with their normals.
            const uint32_t a = i * row + c, b = a + 1, d = a + row, e = d + 1;
            m.indices.insert(m.indices.end(), {a, b, d, b, e, d});
        }
    const int mat = out.scene.addMaterial({"Cyclorama", 0xE9E9EC, 0.92f, 0.0f});
    out.scene.addMeshNode("Cyclorama", m, mat);
    out.geometry["bounds"] = boundsJson(out.scene);
    return out;
}

// Wraps one mesh as a model with a single Body node. Bounds are the only geometry written, since a
// prop has no screen.
ModelBuild prop(const std::string& material, uint32_t colour, float roughness, float metallic, Mesh mesh) {
    ModelBuild out;
    const int mat = out.scene.addMaterial({material, colour, roughness, metallic});
    out.scene.addMeshNode("Body", std::move(mesh), mat);
    out.geometry["bounds"] = boundsJson(out.scene);
    return out;
}

// A rock on the floor: its lowest point at y = 0.
Mesh grounded(Mesh m) {
    // An empty mesh leaves lo at its start value, but then there are no vertices to move either.
    float lo = 1e9f;
    for (const glm::vec3& p : m.positions) lo = std::min(lo, p.y);
    return m.transformed(at({0, -lo, 0}));
}

Mesh splitBasalt() {
    // One tall stone cut through its middle, the halves eased apart.
    const Mesh whole = rock({0.52f, 1.0f, 0.42f}, 7, 0.16f, false);
    Mesh out;
    for (const float side : {-1.0f, 1.0f}) {
        Mesh half = whole;
        // Vertices beyond the cut are pushed onto the plane x = ±0.012, which forms the flat inner
        // face. Each side starts from a fresh copy of the whole stone.
        for (glm::vec3& p : half.positions) p.x = side > 0 ? std::max(p.x, 0.012f) : std::min(p.x, -0.012f);
        // Faceting follows the clamp because the clamp changes the triangles. The opposite turns
        // of 0.06 radians lean the halves together: their faces are about 0.084 apart at y = 0 and
        // closer above it.
        half = faceted(half).transformed(at({side * 0.03f, 0, 0}) *
                                         glm::rotate(glm::mat4(1), side * 0.06f, glm::vec3(0, 0, 1)));
        out.append(half);
    }
    // Grounded once as a pair, so the halves keep their heights relative to each other.
    return grounded(out);
}

Mesh crystalCluster() {
    Mesh out;
    const struct {
        float r, h, tip, tiltX, tiltZ, yaw;
        glm::vec3 at;
    } shards[] = {{0.07f, 0.42f, 0.12f, 0.0f, 0.05f, 0.2f, {0, 0, 0}},
                  {0.05f, 0.30f, 0.09f, 0.45f, 0.1f, 1.0f, {0.05f, 0, 0.06f}},
                  {0.055f, 0.26f, 0.08f, -0.4f, 0.3f, 2.1f, {-0.06f, 0, -0.04f}},
                  {0.04f, 0.2f, 0.07f, 0.2f, -0.55f, 0.5f, {0.08f, 0, -0.05f}},
                  {0.045f, 0.22f, 0.08f, -0.1f, 0.6f, 2.8f, {-0.08f, 0, 0.05f}}};
    for (const auto& s : shards) {
        // Applied from the right: tilt about z, tilt about x, yaw, then the move to the shard's
        // place. Here s.at is that place and at() the translation helper.
        glm::mat4 m = at(s.at) * glm::rotate(glm::mat4(1), s.yaw, glm::vec3(0, 1, 0)) *
                      glm::rotate(glm::mat4(1), s.tiltX, glm::vec3(1, 0, 0)) *
                      glm::rotate(glm::mat4(1), s.tiltZ, glm::vec3(0, 0, 1));
        // The shift of -0.03 comes first, so a shard slides down along its own axis before it is
        // tilted, which sinks its foot towards the rock.
        out.append(crystal(s.r, s.h, s.tip).transformed(m * at({0, -0.03f, 0})));
    }
    out.append(rock({0.3f, 0.1f, 0.26f}, 3, 0.2f, true).transformed(at({0, 0.0f, 0})));
    return grounded(out);
}

Mesh cloud(uint32_t seed) {
    Mesh out;
    // Seeds 1, 2 and 3 give 6, 7 and 5 puffs. The minimum of 5 also keeps the division by puffs -
    // 1 below away from zero.
    const int puffs = 5 + static_cast<int>(seed % 3);
    for (int i = 0; i < puffs; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(puffs - 1) - 0.5f;
        // The radius stays between 0.10 and 0.34. The seed shifts the phase of the waves, so the
        // same seed gives the same cloud.
        const float r = 0.22f + 0.12f * std::cos(t * 3.0f + static_cast<float>(seed));
        const glm::vec3 c{t * 0.9f, r * 0.55f + 0.05f * std::sin(static_cast<float>(i * 7 + seed)),
                          0.06f * std::cos(static_cast<float>(i * 3 + seed))};
        out.append(sphere(r, 20, 40).transformed(at(c)));
    }
    // Flatten the underside a little, as clouds look.
    float lo = 1e9f, hi = -1e9f;
    for (const glm::vec3& p : out.positions) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    // Moves the middle of the cloud's height to y = 0 and leaves its shape as it is: a span from
    // -0.2 to 0.4 becomes -0.3 to 0.3. Clouds are thus centred on the origin, not stood on the
    // floor.
    return out.transformed(at({0, -(lo + hi) / 2, 0}));
}

}  // namespace

// The list is made on the first call and kept, so the returned reference stays valid afterwards.
// Its entries hold functions, so no mesh is built until a recipe is run.
const std::vector<ModelRecipe>& showcaseModelRecipes() {
    static const std::vector<ModelRecipe> recipes{
        {"phone_island",
         [] {
             return phone({0.0716f, 0.1476f, 0.0078f, 0.0105f, 0.0016f, 0.0654f, 0.1416f, 0.0092f, Bump::island,
                           0x3B3C40, 0.32f, 0.85f, false});
         }},
        {"phone_punch",
         [] {
             return phone({0.0706f, 0.1470f, 0.0084f, 0.0085f, 0.0020f, 0.0662f, 0.1428f, 0.0060f, Bump::pill, 0x1F2023,
                           0.45f, 0.2f, true});
         }},
        {"phone_plateau",
         [] {
             return phone({0.0728f, 0.1525f, 0.0089f, 0.0090f, 0.0022f, 0.0680f, 0.1482f, 0.0070f, Bump::plateau,
                           0x202124, 0.5f, 0.1f, true});
         }},
        {"phone_duo", [] { return foldable(); }},
        {"macbook_pro", [] { return laptop(); }},
        {"tablet_11", [] { return tablet(0.1785f, 0.2476f, 0.0053f, 0.1605f, 0.2298f, 0x3B3C40); }},
        {"tablet_13", [] { return tablet(0.2155f, 0.2815f, 0.0051f, 0.1986f, 0.2648f, 0xD7D8DA); }},
        {"backdrop_cyclorama", [] { return cyclorama(); }},
        {"prop_split_basalt", [] { return prop("Body", 0x2C2B2A, 0.85f, 0, splitBasalt()); }},
        {"prop_pebble_a",
         [] {
             return prop("Body", 0x8A8580, 0.7f, 0, grounded(rock({0.30f, 0.13f, 0.22f}, 11, 0.05f, false)));
         }},
        {"prop_pebble_b",
         [] {
             return prop("Body", 0x5F5C59, 0.7f, 0, grounded(rock({0.22f, 0.10f, 0.18f}, 23, 0.06f, false)));
         }},
        {"prop_pebble_c",
         [] {
             return prop("Body", 0xB3ADA5, 0.7f, 0, grounded(rock({0.18f, 0.09f, 0.15f}, 37, 0.05f, false)));
         }},
        {"prop_crystal_shard", [] { return prop("Body", 0xCFC6F2, 0.08f, 0, crystal(0.06f, 0.40f, 0.14f)); }},
        {"prop_crystal_cluster", [] { return prop("Body", 0xCFC6F2, 0.08f, 0, crystalCluster()); }},
        {"prop_cloud_a", [] { return prop("Body", 0xF4F5F8, 0.95f, 0, cloud(1)); }},
        {"prop_cloud_b", [] { return prop("Body", 0xF4F5F8, 0.95f, 0, cloud(2)); }},
        {"prop_cloud_c", [] { return prop("Body", 0xF4F5F8, 0.95f, 0, cloud(3)); }},
        {"prop_sphere", [] { return prop("Body", 0xF2B8C6, 0.4f, 0, sphere(0.5f, 32, 64)); }},
        {"prop_torus", [] { return prop("Body", 0xB8D8F2, 0.4f, 0, torus(0.36f, 0.14f, 64, 32)); }},
        {"prop_cube",
         [] {
             // Centred on the origin, so its underside is at y = -0.4.
             return prop("Body", 0xF2E2B8, 0.4f, 0, roundedSlab(0.8f, 0.8f, 0.8f, Corners::all(0.12f), 0.12f, 8, 8));
         }},
        {"podium_round", [] { return prop("Body", 0xEDEBE7, 0.6f, 0, cylinder(0.5f, 0, 0.3f, 0.02f, 96)); }},
        {"podium_square",
         [] {
             // The slab is laid flat and raised by half its thickness of 0.3, so it stands on y =
             // 0 like the round podium.
             return prop("Body", 0xEDEBE7, 0.6f, 0,
                         roundedSlab(1.0f, 1.0f, 0.3f, Corners::all(0.06f), 0.02f, 8, 4)
                             .transformed(at({0, 0.15f, 0}) * glm::rotate(glm::mat4(1), -kPi / 2, glm::vec3(1, 0, 0))));
         }},
        {"podium_stack",
         [] {
             Mesh m = cylinder(0.5f, 0, 0.18f, 0.015f, 96);
             // The upper tier starts at 0.18, where the lower one ends, and leaves a ledge 0.16
             // wide around it. Change both heights together.
             m.append(cylinder(0.34f, 0.18f, 0.36f, 0.015f, 96));
             return prop("Body", 0xEDEBE7, 0.6f, 0, m);
         }},
    };
    return recipes;
}

}  // namespace vd::showcase_assets
