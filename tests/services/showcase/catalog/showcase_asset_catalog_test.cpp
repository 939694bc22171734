// The catalog as a whole: the envelope, order, overlay, filters, and the shipped file.
#include "services/showcase/catalog/showcase_asset_catalog.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QDir>

#include <ranges>
#include <set>

namespace vd {
namespace {

// Checks how catalog rows are collected, ordered, filtered and merged, mostly on small JSON texts
// parsed in place. This helper reduces a range of entries to its ids, so that one vector
// comparison covers both membership and order. The last test reads the shipped file twice, through
// the catalog and as raw JSON, so that a row the parser drops shows up as a difference in count.
std::vector<std::string> ids(auto&& range) {
    std::vector<std::string> out;
    for (const ShowcaseCatalogEntry& entry : range) out.push_back(entry.id);
    return out;
}

TEST(ShowcaseAssetCatalog, AnEnvelopeThatIsNoObjectGivesAnEmptyCatalog) {
    // Valid JSON of the wrong shape is not an error: a top-level array, or "assets" that is
    // missing, null or an array, gives no entries.
    for (const char* text : {R"([1])", R"({"assets":[]})", R"({"assets":null})", R"({"other":{}})"}) {
        const ShowcaseAssetCatalog catalog = ShowcaseAssetCatalog::parse(text);
        EXPECT_TRUE(catalog.empty()) << text;
        EXPECT_TRUE(catalog.ofKind(ShowcaseAssetKind::device).empty());
    }
    // Text that is not JSON is different: the parse error reaches the caller.
    EXPECT_THROW(ShowcaseAssetCatalog::parse("{\"assets\":"), nlohmann::json::parse_error);
}

TEST(ShowcaseAssetCatalog, KeepsDocumentOrderAndFilters) {
    // The ids are deliberately out of alphabetical order, so a catalog that sorted its keys would
    // fail. The row "bad" has a format that devices do not accept and is dropped without hurting
    // its neighbours.
    const ShowcaseAssetCatalog catalog = ShowcaseAssetCatalog::parse(R"({"version":1,"assets":{
        "phone_b":{"kind":"device","format":"glb"},
        "env_a":{"kind":"environment","format":"ktx"},
        "laptop":{"kind":"device","format":"glb"},
        "bad":{"kind":"device","format":"png"},
        "phone_a":{"kind":"device","format":"glb"}}})");
    EXPECT_EQ(ids(catalog.entries()), (std::vector<std::string>{"phone_b", "env_a", "laptop", "phone_a"}));
    EXPECT_EQ(ids(catalog.ofKind(ShowcaseAssetKind::device)),
              (std::vector<std::string>{"phone_b", "laptop", "phone_a"}));
    // The row "laptop" is still a device, but devicesForEdition() leaves it out.
    EXPECT_EQ(ids(catalog.devicesForEdition()), (std::vector<std::string>{"phone_b", "phone_a"}));
    // Asserted first because the next line dereferences the pointer; looking up an unknown or
    // dropped id gives null.
    ASSERT_NE(catalog["env_a"], nullptr);
    EXPECT_EQ(catalog["env_a"]->kind, ShowcaseAssetKind::environment);
    EXPECT_EQ(catalog["bad"], nullptr);
}

TEST(ShowcaseAssetCatalog, LaterEntriesReplaceInPlace) {
    ShowcaseCatalogEntry a{.id = "a"}, b{.id = "b"}, a2{.id = "a"};
    a2.label = "second";
    // The second "a" takes over the first one's slot, so the order is a, b and not b, a.
    const ShowcaseAssetCatalog catalog({a, b, a2});
    EXPECT_EQ(ids(catalog.entries()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(catalog["a"]->label, "second");
}

TEST(ShowcaseAssetCatalog, OverlayReplacesAppendsAndKeepsShippedModels) {
    const ShowcaseAssetCatalog shipped = ShowcaseAssetCatalog::parse(R"({"assets":{
        "phone_island":{"kind":"device","format":"glb","label":"Old"},
        "macbook_pro":{"kind":"device","format":"glb","label":"Shipped laptop"},
        "prop_split_basalt":{"kind":"prop","format":"glb","family":"rocks","restsOn":"floor","label":"Shipped"},
        "env_daylight":{"kind":"environment","format":"ktx"}}})");
    const ShowcaseAssetCatalog served = ShowcaseAssetCatalog::parse(R"({"assets":{
        "phone_new":{"kind":"device","format":"glb"},
        "macbook_pro":{"kind":"device","format":"glb","label":"Served laptop"},
        "prop_split_basalt":{"kind":"prop","format":"glb","family":"rocks","restsOn":"floor","label":"Served"},
        "phone_island":{"kind":"device","format":"glb","label":"New"}}})");
    // The result is shipped rows in shipped order, then new served ones. phone_new is listed first
    // by the served side and still comes last; phone_island changes its label but not its place.
    // macbook_pro and prop_split_basalt keep their shipped rows although the served catalog has
    // them too.
    const ShowcaseAssetCatalog merged = shipped.overlaidWith(served);
    EXPECT_EQ(ids(merged.entries()), (std::vector<std::string>{"phone_island", "macbook_pro", "prop_split_basalt",
                                                               "env_daylight", "phone_new"}));
    EXPECT_EQ(merged["phone_island"]->label, "New");
    EXPECT_EQ(merged["macbook_pro"]->label, "Shipped laptop");
    EXPECT_EQ(merged["prop_split_basalt"]->label, "Shipped");
    // Without a shipped row, a served one of those ids is taken.
    EXPECT_EQ(ShowcaseAssetCatalog().overlaidWith(served)["macbook_pro"]->label, "Served laptop");
}

// The shipped file loads whole: every row passes, and the rows the code names by id are there.
TEST(ShowcaseAssetCatalog, ShippedCatalogIsComplete) {
    const QString path = QDir(test::assetsDir()).filePath("appicon_showcase/catalog.json");
    const ShowcaseAssetCatalog catalog = ShowcaseAssetCatalog::bundledFrom(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json raw = Json::parse(file.readAll().toStdString());
    // Rejected rows vanish without an error, so the count is compared with the raw file.
    EXPECT_EQ(catalog.size(), raw.at("assets").size()) << "a shipped row was rejected";

    for (const char* id : {"phone_island", "phone_punch", "phone_plateau", "phone_duo", "macbook_pro", "env_daylight",
                           "prop_split_basalt", "prop_pebble_a", "prop_pebble_b", "prop_pebble_c", "prop_crystal_shard",
                           "prop_crystal_cluster", "prop_cloud_a", "prop_cloud_b", "prop_cloud_c"})
        EXPECT_NE(catalog[id], nullptr) << id;

    // front() on an empty list would be undefined, hence the assertion.
    ASSERT_FALSE(catalog.ofKind(ShowcaseAssetKind::backdrop).empty());
    const ShowcaseCatalogEntry backdrop = catalog.ofKind(ShowcaseAssetKind::backdrop).front();
    ASSERT_TRUE(backdrop.bounds);
    EXPECT_LT(backdrop.bounds->min.y, -0.074);  // below a standing phone

    for (const ShowcaseCatalogEntry& device : catalog.ofKind(ShowcaseAssetKind::device)) {
        SCOPED_TRACE(device.id);
        // A failed assertion ends the whole test, not just this device, because the lines below
        // dereference both members.
        ASSERT_TRUE(device.screen && device.bounds);
        EXPECT_FALSE(device.finishSurfaces.empty());
        // Labels may name only finishes that the row lists. A finish without labels passes.
        std::set<std::string> finishIds(device.finishes.begin(), device.finishes.end());
        for (const auto& [finish, labels] : device.finishLabels) EXPECT_TRUE(finishIds.contains(finish));
        // The screen lies inside the model's box.
        const glm::dvec3 c = device.screen->center;
        for (int i = 0; i < 3; ++i) {
            // The small margin allows for rounding where a screen lies flush with the box.
            EXPECT_GE(c[i], device.bounds->min[i] - 1e-9);
            EXPECT_LE(c[i], device.bounds->max[i] + 1e-9);
        }
    }
    const ShowcaseCatalogEntry* duo = catalog["phone_duo"];
    // A foldable needs both members: the contact sheet's deviceAsset() sets up the fold only when
    // it finds the two together.
    EXPECT_TRUE(duo->hinge && duo->innerScreen);
    EXPECT_TRUE(catalog["macbook_pro"]->lidRig);
    for (const ShowcaseCatalogEntry& env : catalog.ofKind(ShowcaseAssetKind::environment)) {
        EXPECT_EQ(env.format, "ktx");
        EXPECT_TRUE(env.keyLight) << env.id;
    }
}

}  // namespace
}  // namespace vd
