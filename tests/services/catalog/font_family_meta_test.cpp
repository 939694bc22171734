#include "services/catalog/font_family_meta.h"
#include "services/catalog/design_catalog.h"
#include "services/catalog/font_registry.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace vd {
namespace {

std::optional<FontFamilyMeta> readFamily(const char* extra) {
    return FontFamilyMeta::fromJson(Json::parse(std::string(R"({"id":"f","family":"Inter")") + extra + "}"));
}

std::vector<std::string> faceTexts(const FontFamilyMeta& meta) {
    std::vector<std::string> texts;
    for (const FontFaceMeta& face : meta.faces) texts.push_back(face.text());
    return texts;
}

TEST(FontFamilyMetaRead, FacesAreDistinctSortedAndWrittenOnlyWhenGiven) {
    const struct {
        const char* extra;
        std::vector<std::string> faces;
        bool writesFaces;
    } cases[] = {
        {R"(,"faces":[{"weight":400},{"weight":400,"style":"normal"},{"weight":700,"style":"italic"},{"weight":700}])",
         {"400/normal", "700/normal", "700/italic"},
         true},
        {R"(,"weights":[700,400,400.2])", {"400/normal", "700/normal"}, false},
        // Unusable faces fall back to the weights, yet the non-empty array is written back.
        {R"(,"faces":[{"weight":0},{"weight":400,"style":"oblique"}],"weights":[500])", {"500/normal"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extra);
        const std::optional<FontFamilyMeta> meta = readFamily(c.extra);
        ASSERT_TRUE(meta);
        EXPECT_EQ(faceTexts(*meta), c.faces);
        const Json written = meta->toJson();
        EXPECT_EQ(written.contains("faces"), c.writesFaces);
        EXPECT_EQ(FontFamilyMeta::fromJson(written), meta) << written.dump();
    }
    EXPECT_EQ(readFamily(R"(,"weights":[700,400,400.2])")->toJson()["weights"], Json::parse("[400,700]"));
    EXPECT_NE((FontFaceMeta{700, FontStyleAxis::normal}).hash(), (FontFaceMeta{700, FontStyleAxis::italic}).hash());
}

TEST(FontFamilyMetaRead, RowsWithoutIdFamilyOrFacesAreRejected) {
    for (const char* text :
         {R"({"family":"Inter","weights":[400]})", R"({"id":"f","family":" ","weights":[400]})",
          R"({"id":"f","family":"Inter"})", R"({"id":"f","family":"Inter","faces":[{"weight":-4}]})"})
        EXPECT_FALSE(FontFamilyMeta::fromJson(Json::parse(text))) << text;
}

TEST(FontFamilyMetaRead, EnumerationsAndFlagsReadStrictly) {
    const std::optional<FontFamilyMeta> meta =
        readFamily(R"(,"weights":[400],"provider":"Google","category":"serif ","vietnamese":"true",)"
                   R"("roles":["body","nope","body"],"sets":["kit","template","kit"],"rev":2.5)");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->provider, FontProvider::vendored);
    EXPECT_EQ(meta->category, FontCategory::serif);
    EXPECT_FALSE(meta->vietnamese);
    EXPECT_EQ(meta->roles, (std::vector<FontRole>{FontRole::body, FontRole::body}));
    EXPECT_EQ(meta->sets, (std::vector<FontSet>{FontSet::kit, FontSet::templates}));
    EXPECT_EQ(meta->rev, 3);
    EXPECT_EQ(meta->label, "Inter");
    const Json written = meta->toJson();
    EXPECT_EQ(written["sets"], Json::parse(R"(["kit","template"])"));
    EXPECT_EQ(FontFamilyMeta::fromJson(written), meta);
}

TEST(FontRegistryRead, RefusesBeforeTheCatalogLoadsThenMatchesFamiliesExactly) {
    DesignCatalog::resetForTest();
    try {
        FontRegistry::rowsForFamily("Inter");
        FAIL() << "read before the load";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(),
                     "FontRegistry read before the design catalog loaded. main() awaits "
                     "DesignCatalog.ensureLoaded(); a test calls loadDesignCatalogForTest() in setUp.");
    }
    CatalogSections sections;
    sections.fonts = {
        *readFamily(R"(,"weights":[400])"),
        *FontFamilyMeta::fromJson(Json::parse(R"({"id":"g","family":"Inter","provider":"google","weights":[700]})"))};
    // A catalog whose files are all unreadable still loads; the rows are installed afterwards.
    DesignCatalog::resetForTest([](const QString&) -> QByteArray { throw std::runtime_error("absent"); });
    loadDesignCatalogForTest();
    DesignCatalog::install(sections, false);
    EXPECT_EQ(FontRegistry::rowsForFamily("Inter").size(), 2u);
    EXPECT_TRUE(FontRegistry::rowsForFamily("inter").empty());
    EXPECT_EQ(FontRegistry::rowsForFamily("Inter")[1].provider, FontProvider::google);
    EXPECT_EQ(DesignCatalog::fontById("g")->weights(), std::vector<int64_t>{700});
    EXPECT_TRUE(DesignCatalog::bundledSeed().fonts.empty());
    DesignCatalog::resetForTest();
}

}  // namespace
}  // namespace vd
