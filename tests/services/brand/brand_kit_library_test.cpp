#include "services/brand/brand_kit_library.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

TEST(BrandKitLibraryRead, EmptyAndVersionOneForms) {
    const auto [empty, emptyMigrated] = BrandKitLibrary::fromJson(Json::object());
    EXPECT_FALSE(empty.isNotEmpty());
    EXPECT_FALSE(empty.activeId);
    EXPECT_FALSE(emptyMigrated);

    const auto [library, migrated] = BrandKitLibrary::fromJson(Json::parse(R"({"accent":4278255360})"));
    EXPECT_TRUE(migrated);
    ASSERT_EQ(library.kits.size(), 1u);
    const BrandKit& kit = library.kits.front();
    EXPECT_EQ(kit.name, "My Brand");
    EXPECT_TRUE(kit.id.starts_with("brand_"));
    EXPECT_EQ(library.activeId, kit.id);
    EXPECT_EQ(kit.accent, 0xFF00FF00u);
    EXPECT_EQ(kit.background, 0xFF1B1B26u);
    EXPECT_FALSE(kit.surface);
    EXPECT_TRUE(kit.displayFont.empty() && kit.bodyFont.empty() && kit.palette.empty());
}

TEST(BrandKitLibraryRead, KitsWithoutIdGetAFreshOneEachRead) {
    const Json stored = Json::parse(R"({"version":2,"kits":[{"name":"A"},{"id":"brand_x"}],"activeId":"gone"})");
    const BrandKitLibrary first = BrandKitLibrary::fromJson(stored).first;
    const BrandKitLibrary second = BrandKitLibrary::fromJson(stored).first;
    EXPECT_TRUE(first.kits[0].id.starts_with("brand_"));
    EXPECT_NE(first.kits[0].id, second.kits[0].id);
    EXPECT_EQ(first.kits[1].id, "brand_x");
    EXPECT_EQ(first.activeId, "gone");
    const auto [kitless, migrated] = BrandKitLibrary::fromJson(Json::parse(R"({"kits":[],"activeId":"a"})"));
    EXPECT_FALSE(kitless.isNotEmpty());
    EXPECT_EQ(kitless.activeId, "a");
    EXPECT_FALSE(migrated);
}

TEST(BrandKitLibraryRead, AWrongKindAnywhereFailsTheWholeRead) {
    for (const char* text : {
             R"({"accent":4285357055,"surface":"x"})",
             R"({"kits":[{"surface":"x"}]})",
             R"({"kits":[{"accent":-1}]})",
             R"({"kits":[{"accent":4294967296}]})",
             R"({"kits":[{"accent":1e300}]})",
             R"({"kits":[{"name":3}]})",
             R"({"kits":[{"palette":[1,"2"]}]})",
             R"({"kits":[{"palette":{}}]})",
             R"({"kits":[3]})",
             R"({"kits":{}})",
             R"({"kits":[],"activeId":5})",
             R"([])",
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(BrandKitLibrary::fromJson(Json::parse(text)), BrandFormatError);
    }
}

TEST(BrandKitWrite, WritesOnlySetMembersAndReadsBackEqual) {
    BrandKit bare;
    EXPECT_EQ(bare.toJson().dump(), R"({"accent":4285357055,"background":4279966502})");
    BrandKit full{"brand_1",   "Acme",     0xFF112233u, 0xFF000000u,
                  0x80FFFFFFu, "Cal Sans", "Inter",     {0xFFFF0000u, 0xFF00FF00u},
                  "logo_1"};
    EXPECT_EQ(
        full.toJson().dump(),
        R"({"id":"brand_1","name":"Acme","accent":4279312947,"background":4278190080,"surface":2164260863,)"
        R"("displayFont":"Cal Sans","bodyFont":"Inter","palette":[4294901760,4278255360],"logoAssetId":"logo_1"})");
    EXPECT_EQ(BrandKit::fromJson(full.toJson()), full);
    EXPECT_EQ(BrandKit::fromJson(full.toJson()).hash(), full.hash());
    const BrandKit renamed = full.copyWith("brand_2", "Other");
    EXPECT_EQ(renamed.id, "brand_2");
    EXPECT_EQ(renamed.name, "Other");
    EXPECT_EQ(renamed.palette, full.palette);
    BrandKit otherPalette = full;
    otherPalette.palette.push_back(0);
    EXPECT_NE(otherPalette, full);
    const BrandKitLibrary library{{full}, std::string("brand_1")};
    EXPECT_EQ(BrandKitLibrary::fromJson(library.toJson()).first, library);
    EXPECT_EQ(library.toJson()["version"], 2);
}

}  // namespace
}  // namespace vd
