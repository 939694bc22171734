// The generated models against the shipped catalog: the geometry the catalog repeats is the
// models' own, the nodes the renderer looks up exist, and screen pictures map upright.
#include "services/showcase/catalog/showcase_asset_catalog.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QDir>

#include <cstring>
#include <fstream>
#include <iterator>

namespace vd {
namespace {

// Reads the built .glb files directly and holds them against the shipped catalog. Glb splits a
// file into its JSON and binary chunks; a lookup then goes from node name to mesh, first
// primitive, accessor and buffer view, down to plain floats. The tests compare the geometry both
// sides state, the node names the catalog and renderer depend on, and the texture coordinates of
// the screens. The reader handles just the layout these models use, so a change in how they are
// exported may need a change here.
struct Glb {
    nlohmann::json json;
    // The binary chunk without its header, so buffer view offsets count from index 0.
    std::vector<uint8_t> bin;

    static Glb load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        // 28 bytes is the 12-byte file header plus two 8-byte chunk headers.
        EXPECT_GE(bytes.size(), 28u) << path;
        uint32_t jsonLength;
        // The length of the JSON chunk sits at byte 12, its type at 16 and its text at 20. GLB
        // numbers are little-endian, and the bytes are copied as they are, which expects a
        // little-endian machine.
        std::memcpy(&jsonLength, bytes.data() + 12, 4);
        Glb glb;
        glb.json = nlohmann::json::parse(bytes.begin() + 20, bytes.begin() + 20 + jsonLength);
        // The 8 extra bytes skip the binary chunk's header: with 1000 bytes of JSON, the text ends
        // before byte 1020 and the data begins at 1028.
        glb.bin.assign(bytes.begin() + 28 + jsonLength, bytes.end());
        return glb;
    }
    const nlohmann::json* node(const std::string& name) const {
        // The pointer returned leads into `json`, so it is valid while this Glb lives. Each node
        // visited must have a name, because operator[] on a const object requires the key to
        // exist.
        for (const auto& n : json["nodes"])
            if (n["name"] == name) return &n;
        return nullptr;
    }
    // The floats of an accessor, `width` to an element.
    std::vector<float> floats(int accessor, int width) const {
        const auto& a = json["accessors"][accessor];
        const auto& v = json["bufferViews"][a["bufferView"].get<int>()];
        // The values have to be 32-bit floats packed without gaps from the start of the buffer
        // view; a stride or an offset in the accessor is not read. 24 positions of width 3 make 72
        // floats, or 288 bytes.
        std::vector<float> out(a["count"].get<size_t>() * static_cast<size_t>(width));
        std::memcpy(out.data(), bin.data() + v.value("byteOffset", 0), out.size() * 4);
        return out;
    }
    const nlohmann::json& attributes(const std::string& name) const {
        // The node must exist, since the pointer is dereferenced unchecked, and just the first
        // primitive of its mesh is looked at.
        return json["meshes"][(*node(name))["mesh"].get<int>()]["primitives"][0]["attributes"];
    }
};

std::string modelPath(const std::string& id) {
    return test::buildPath(QString::fromStdString(VD_SHOWCASE_MODELS_DIR "/" + id + ".glb")).toStdString();
}

ShowcaseAssetCatalog shipped() {
    return ShowcaseAssetCatalog::bundledFrom(QDir(test::assetsDir()).filePath("appicon_showcase/catalog.json"));
}

TEST(ShowcaseModels, CatalogRepeatsTheModelsGeometry) {
    std::ifstream in(test::buildPath(VD_SHOWCASE_MODELS_DIR "/geometry.json").toStdString());
    const Json geometry = Json::parse(in);
    const ShowcaseAssetCatalog catalog = shipped();
    for (const auto& [id, data] : geometry.items()) {
        SCOPED_TRACE(id + ": assets/showcase/update_catalog_geometry.py brings the catalog in line");
        const ShowcaseCatalogEntry* entry = catalog[id];
        ASSERT_NE(entry, nullptr);
        // The geometry carries no kind or format, and a row without them would be rejected. A
        // backdrop is the kind that needs nothing further, where a prop would also need family and
        // restsOn.
        Json row = data;
        row["kind"] = "backdrop";
        row["format"] = "glb";
        // Sending the model's numbers through the same parser applies the same normalizing and
        // defaults to both sides, so the values can be compared exactly.
        const ShowcaseAssetCatalog fromModel = ShowcaseAssetCatalog::parse(Json{{"assets", {{id, row}}}}.dump());
        const ShowcaseCatalogEntry& model = fromModel.entries().front();
        EXPECT_EQ(entry->bounds, model.bounds);
        EXPECT_EQ(entry->screen, model.screen);
        EXPECT_EQ(entry->innerScreen, model.innerScreen);
        EXPECT_EQ(entry->hinge, model.hinge);
        EXPECT_EQ(entry->lidRig, model.lidRig);
    }
}

TEST(ShowcaseModels, HaveTheNodesTheRendererLooksUp) {
    const ShowcaseAssetCatalog catalog = shipped();
    for (const ShowcaseCatalogEntry& entry : catalog.entries()) {
        // Environments are ktx files without nodes, and the row "laptop" is passed over as well.
        if (entry.format != "glb" || entry.id == "laptop") continue;
        SCOPED_TRACE(entry.id);
        const Glb glb = Glb::load(modelPath(entry.id));
        std::vector<std::string> names;
        switch (entry.kind) {
            case ShowcaseAssetKind::device:
                // The hinge is tested before the lid, in the same order as the contact sheet's
                // deviceAsset().
                if (entry.hinge)
                    names = {"ScreenInnerL", "ScreenInnerR", "ScreenOuter", "LeafFront", "Spine", "Body"};
                else if (entry.lidRig)
                    names = {"Screen", "LidPivot",   "Body",  "Keys",           "TouchId",  "KeyWell",
                             "Base",   "BasePolish", "Hinge", "SpeakerGrilles", "PalmRest", "Trackpad"};
                else
                    names = {"Screen", "Body"};
                break;
            case ShowcaseAssetKind::backdrop:
                names = {"Cyclorama"};
                break;
            // Props end up here, as environments were passed over by their format.
            default:
                names = {"Body"};
        }
        // Expectations rather than assertions, so one run lists the missing nodes together.
        for (const std::string& name : names) EXPECT_NE(glb.node(name), nullptr) << name;
        // Every node a finish paints exists.
        for (const ShowcaseFinish& finish : entry.finishSurfaces)
            for (const auto& [node, surface] : finish.surfaces) EXPECT_NE(glb.node(node), nullptr) << node;
    }
}

// The top edge of each screen carries v = 0 and its left edge u = 0, as seen from the front.
TEST(ShowcaseModels, ScreensMapUpright) {
    const ShowcaseAssetCatalog catalog = shipped();
    for (const char* id : {"phone_island", "phone_punch", "phone_plateau", "tablet_11", "macbook_pro", "phone_duo"}) {
        SCOPED_TRACE(id);
        const ShowcaseCatalogEntry& entry = *catalog[id];
        const Glb glb = Glb::load(modelPath(id));
        // Works out where each vertex lies on the catalog's screen rectangle and expects the
        // model's texture coordinates to say the same.
        const auto check = [&](const std::string& node, const ShowcaseScreenGeometry& screen) {
            const auto& attributes = glb.attributes(node);
            const std::vector<float> p = glb.floats(attributes["POSITION"].get<int>(), 3);
            const std::vector<float> uv = glb.floats(attributes["TEXCOORD_0"].get<int>(), 2);
            const glm::dvec3 topLeft = screen.at(0, 0);
            for (size_t i = 0; i < uv.size() / 2; ++i) {
                const glm::dvec3 d = glm::dvec3(p[3 * i], p[3 * i + 1], p[3 * i + 2]) - topLeft;
                const double u = glm::dot(d, screen.right()) / screen.width;
                // Negated because `up` points upwards while v grows downwards. On a screen 0.15
                // high, a vertex 0.075 below the top edge gives -(-0.075) / 0.15 = 0.5.
                const double v = -glm::dot(d, screen.up) / screen.height;
                EXPECT_NEAR(uv[2 * i], u, 2e-3) << node << " vertex " << i;
                EXPECT_NEAR(uv[2 * i + 1], v, 2e-3) << node << " vertex " << i;
                // Stops at the first bad vertex instead of reporting thousands. HasFailure()
                // covers the whole test, so after one failure the later checks end after their
                // first vertex.
                if (HasFailure()) return;
            }
        };
        if (entry.innerScreen) {
            // Both leaves are measured against the one inner screen, so a picture runs across them
            // instead of repeating on each.
            check("ScreenInnerL", *entry.innerScreen);
            check("ScreenInnerR", *entry.innerScreen);
            check("ScreenOuter", *entry.screen);
        } else {
            check("Screen", *entry.screen);
        }
    }
}

}  // namespace
}  // namespace vd
