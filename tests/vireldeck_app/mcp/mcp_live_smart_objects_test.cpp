// Smart objects painted through the real MCP client: projects derived from the smart-filter
// fixture, each keeping one group of its filters (and one stacking Gaussian Blur, Mosaic and
// Emboss, also under the fixture's displacement map), are opened and rendered in the Showcase, and
// each frame differs visibly from the same object without filters. Saving and reopening gives the very same flattened
// design, and a new project leaves no raster of the old layers in the smart object and picture caches.
#include "layers/smart_object/smart_object_layer.h"
#include "mcp_live_tools_fixture.h"
#include "engine/flatten/document_flatten.h"
#include "engine/image/layer_cache/image_layer_cache.h"
#include "engine/smart_object/smart_filter_raster_cache.h"
#include "engine/smart_object/smart_object_raster_cache.h"
#include "state/documents/document/editor_document_notifier.h"
#include "support/keep_for_look.h"
#include "support/pixels_apart.h"
#include "support/python_runner.h"
#include "support/test_paths.h"

#include <algorithm>

namespace vd::smart_objects_live {
namespace {

using test::McpLiveTools;
namespace fs = std::filesystem;

const char* const kSmartObjectFixture = VD_MCP_CLIENT_DIR "/../../../engine/filters/smart_filter_fixture/smart_filters.vireldeck";

// Keeps the smart object's entries whose filter is named, in the order named.
constexpr const char* kKeepFilters = R"(
import io, json, sys, zipfile
source, out, keep, displaced = sys.argv[1], sys.argv[2], json.loads(sys.argv[3]), sys.argv[4] == "1"
outer = zipfile.ZipFile(source)
inner = zipfile.ZipFile(io.BytesIO(outer.read("project.tessaryn")))
manifest = json.loads(inner.read("manifest.json"))
smart = manifest["layers"][0]
by_filter = {entry["specId"]: entry for entry in smart["smartFilters"]}
smart["smartFilters"] = [by_filter[name] for name in keep]
if displaced:
    # The fixture's displacement map picture, laid over the whole layer.
    maps = [name for name in inner.namelist() if name.startswith("assets/filtermap_")]
    smart["displacement"] = {"assetRef": maps[0], "rect": [0, 0, 280, 184], "strength": 24}
rebuilt = io.BytesIO()
with zipfile.ZipFile(rebuilt, "w", zipfile.ZIP_DEFLATED) as z:
    for info in inner.infolist():
        z.writestr(info.filename, json.dumps(manifest) if info.filename == "manifest.json" else inner.read(info))
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for info in outer.infolist():
        z.writestr(info.filename, rebuilt.getvalue() if info.filename == "project.tessaryn" else outer.read(info))
)";

struct Variant {
    const char* name;
    std::vector<std::string> filters;
    bool displaced = false;
};

// The fixture's filters by the families they came with, and this suite's own stack.
const std::vector<Variant>& variants() {
    static const std::vector<Variant> all{
        {"none", {}},
        {"other_render", {"maximum", "offset", "hsb_hsl", "high_pass", "clouds", "lens_flare"}},
        {"stylize_pixelate", {"find_edges", "emboss", "oil_paint", "mosaic", "crystallize", "color_halftone"}},
        {"blur_sharpen_distort",
         {"gaussian_blur", "motion_blur", "median", "sharpen", "twirl", "displace", "blur_gallery"}},
        {"displaced_blur_mosaic_emboss", {"gaussian_blur", "mosaic", "emboss"}, true},
        {"blur_mosaic_emboss", {"gaussian_blur", "mosaic", "emboss"}},
    };
    return all;
}

class McpLiveSmartObjects : public McpLiveTools {
  protected:
    std::string derived(const Variant& variant) {
        const std::string out = (root / (std::string(variant.name) + ".vireldeck")).string();
        test::runPython(kKeepFilters, {},
                        {test::sourcePath(kSmartObjectFixture), QString::fromStdString(out),
                         QString::fromStdString(Json(variant.filters).dump()), variant.displaced ? "1" : "0"});
        return out;
    }

    QImage flattened() { return QCoro::waitFor(flattenLayers(container->read(editorDocumentProvider))); }

    // Renders the plain object, then the filtered one in the Showcase: the filtered frame must
    // differ visibly from the plain one.
    void expectFiltersShow(const Variant& plain, const Variant& filtered) {
        const std::vector<const Variant*> shown{&plain, &filtered};
        Json calls = Json::array();
        for (const Variant* variant : shown) {
            calls.push_back(call("open_project", Json{{"path", derived(*variant)}}));
            calls.push_back(call("set_showcase_timeline", stillTimeline()));
            calls.push_back(call("render_appicon_showcase", Json{{"timeMs", 0}}));
            // The timeline is an edit: saved, the next project may open.
            calls.push_back(call("save_project", Json::object()));
        }
        const std::vector<QImage> frames = renderedThroughClient(clientNode(), calls);
        ASSERT_EQ(frames.size(), shown.size());
        for (size_t i = 0; i < frames.size(); ++i)
            test::keepForLook(frames[i], QStringLiteral("smart_objects_") + shown[i]->name);
        const int64_t apart = test::pixelsApart(frames[1], frames[0], 12, true);
        std::printf("%s against %s: %lld pixels apart\n", filtered.name, plain.name, static_cast<long long>(apart));
        EXPECT_GT(apart, 500) << filtered.name << " shows what it adds to " << plain.name;
    }
};

TEST_F(McpLiveSmartObjects, TheOtherAndRenderFiltersShowOnTheDeviceScreen) {
    if (clientNode().isEmpty()) GTEST_SKIP() << kClientMissing;
    expectFiltersShow(variants()[0], variants()[1]);
}

TEST_F(McpLiveSmartObjects, TheStylizeAndPixelateFiltersShowOnTheDeviceScreen) {
    if (clientNode().isEmpty()) GTEST_SKIP() << kClientMissing;
    expectFiltersShow(variants()[0], variants()[2]);
}

TEST_F(McpLiveSmartObjects, TheBlurSharpenAndDistortFiltersShowOnTheDeviceScreen) {
    if (clientNode().isEmpty()) GTEST_SKIP() << kClientMissing;
    expectFiltersShow(variants()[0], variants()[3]);
}

TEST_F(McpLiveSmartObjects, GaussianBlurMosaicAndEmbossStackedShowOnTheDeviceScreen) {
    if (clientNode().isEmpty()) GTEST_SKIP() << kClientMissing;
    expectFiltersShow(variants()[0], variants()[5]);
}

// The displacement map moves the filtered picture: the displaced frame is not the plain one.
TEST_F(McpLiveSmartObjects, AFilteredSmartObjectShowsItsDisplacement) {
    if (clientNode().isEmpty()) GTEST_SKIP() << kClientMissing;
    expectFiltersShow(variants()[5], variants()[4]);
}

TEST_F(McpLiveSmartObjects, SaveAndReopenGiveTheSameFlattenedDesign) {
    if (clientNode().isEmpty()) GTEST_SKIP() << kClientMissing;
    const std::string opened = derived(variants().back()), saved = (root / "saved.vireldeck").string();
    const QString node = clientNode();
    static_cast<void>(renderedThroughClient(node, Json::array({call("open_project", Json{{"path", opened}})})));
    const QImage before = flattened();
    static_cast<void>(renderedThroughClient(
        node, Json::array({call("save_project", Json{{"path", saved}}), call("new_project", Json::object()),
                           call("open_project", Json{{"path", saved}})})));
    const QImage after = flattened();
    test::keepForLook(before, "smart_objects_flattened");
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(test::pixelsApart(before, after, 0, true), 0);
}

TEST_F(McpLiveSmartObjects, ANewProjectLeavesNoRasterOfTheOldLayers) {
    if (clientNode().isEmpty()) GTEST_SKIP() << kClientMissing;
    const QString node = clientNode();
    static_cast<void>(
        renderedThroughClient(node, Json::array({call("open_project", Json{{"path", derived(variants().back())}}),
                                                 call("set_showcase_timeline", stillTimeline()),
                                                 call("render_appicon_showcase", Json{{"timeMs", 0}})})));
    // Opening gives the layers new ids.
    const EditorDocumentState opened = container->read(editorDocumentProvider);
    ASSERT_EQ(opened.layers.size(), 1u);
    const auto smart = std::dynamic_pointer_cast<const SmartObjectLayer>(opened.layers[0]);
    ASSERT_TRUE(smart);
    const std::string id = smart->id(), photo = smart->fields().source.content.at(0)->id();
    const auto holds = [](const std::vector<std::string>& ids, const std::string& wanted) {
        return std::find(ids.begin(), ids.end(), wanted) != ids.end();
    };
    ASSERT_TRUE(holds(SmartObjectRasterCache::instance().layerIds(), id));
    ASSERT_TRUE(holds(SmartFilterRasterCache::instance().layerIds(), id));
    ASSERT_TRUE(ImageLayerCache::instance().contains(photo));
    static_cast<void>(renderedThroughClient(
        node, Json::array({call("save_project", Json::object()), call("new_project", Json::object())})));
    EXPECT_FALSE(holds(SmartObjectRasterCache::instance().layerIds(), id));
    EXPECT_FALSE(holds(SmartFilterRasterCache::instance().layerIds(), id));
    EXPECT_FALSE(ImageLayerCache::instance().contains(photo));
}

}  // namespace
}  // namespace vd::smart_objects_live
