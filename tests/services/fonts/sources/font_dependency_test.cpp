#include "services/fonts/sources/font_dependency.h"

#include "layers/text/text_layer.h"
#include "services/catalog/design_catalog.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

LayerPtr words(std::string family, QFont::Weight weight = QFont::Normal, TextStyleRuns runs = {}) {
    LayerCommon common;
    common.id = family;
    common.bounds = QRectF(0, 0, 100, 20);
    TextLayerFields fields;
    fields.content = QStringLiteral("Sample text");
    fields.fontFamily = std::move(family);
    fields.fontWeight = weight;
    fields.runs = std::move(runs);
    return std::make_shared<TextLayer>(common, fields);
}

InstalledFontResolver noneInstalled() {
    return [](const std::string&) { return std::optional<InstalledFontAnswer>(); };
}

Json jsonOf(const std::vector<FontDependency>& dependencies) {
    Json list = Json::array();
    for (const FontDependency& dependency : dependencies) list.push_back(dependency.toJson());
    return list;
}

TEST(FontDependencies, FamiliesAreListedInCodeUnitOrderWithTheirSources) {
    DesignCatalog::resetForTest();
    const std::vector<LayerPtr> layers{words("b"), words("A"), words("a")};
    const InstalledFontResolver installed = [](const std::string& family) -> std::optional<InstalledFontAnswer> {
        if (family != "a") return std::nullopt;
        return InstalledFontAnswer{{"400", "700i"}, "a-id"};
    };
    EXPECT_EQ(jsonOf(collectFontDependencies(layers, installed, std::nullopt)).dump(),
              R"([{"family":"A","source":"system"},{"family":"a","id":"a-id","source":"catalog","faces":["400","700i"]},)"
              R"({"family":"b","source":"system"}])");
}

TEST(FontDependencies, FaceUsageFollowsRunsAndTheExtraFamily) {
    TextStyleRun italic;
    italic.s = 0;
    italic.e = 4;
    italic.fontStyle = QFont::StyleItalic;
    TextStyleRun heavy;
    heavy.s = 5;
    heavy.e = 8;
    heavy.fontWeight = QFont::Bold;
    heavy.fontFamily = "";
    const FontFaceUsage usage =
        collectFontFaceUsage({words("Inter", QFont::Normal, {italic, heavy})}, ExtraFontFamily{"Mark", 700, true});
    EXPECT_EQ(usage, (FontFaceUsage{{"Inter", {"400", "400i"}}, {"Mark", {"700i"}}}));
}

TEST(FontDependencies, StoredRecordsReadBack) {
    DesignCatalog::resetForTest([](const QString& path) {
        return path == kCatalogFontsAsset
                   ? QByteArray(R"({"kind":"fonts","schemaVersion":1,"items":[)"
                                R"({"id":"shipped","family":"Shipped Sans","provider":"vendored","faces":[{"weight":400}]}]})")
                   : QByteArray();
    });
    QCoro::waitFor(DesignCatalog::ensureLoaded());
    ASSERT_TRUE(isBundledFamily("Shipped Sans"));
    const Json stored = Json::parse(
        R"([{"family":"Shipped Sans","source":"system"},{"family":"Only"},{"family":""},7,)"
        R"({"family":"Faces","faces":[1,"400"],"id":"f"}])");
    EXPECT_EQ(jsonOf(parseFontDependencies(stored)).dump(),
              R"([{"family":"Shipped Sans","source":"bundled"},{"family":"Only","source":"system"},)"
              R"({"family":"Faces","id":"f","source":"system","faces":["400"]}])");
    EXPECT_EQ(FontDependency({"Two", std::nullopt, "catalog", {}}).toJson().dump(), R"({"family":"Two","source":"catalog"})");
    EXPECT_THROW(parseFontDependencies(Json::parse(R"([{"family":3}])")), std::invalid_argument);
    EXPECT_TRUE(parseFontDependencies(Json::parse(R"({"family":"x"})")).empty());
    DesignCatalog::resetForTest();
}

}  // namespace
}  // namespace vd
