#include "services/catalog/catalog_read.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace vd {
namespace {

TEST(CatalogRead, IntegersRoundHalvesAwayFromZeroAndSaturate) {
    const struct {
        const char* json;
        std::optional<int64_t> expected;
    } cases[] = {
        {"2.5", 3},
        {"-2.5", -3},
        {"7", 7},
        {"2.4999", 2},
        {"\"2\"", std::nullopt},
        {"null", std::nullopt},
        {"true", std::nullopt},
        {"1e300", std::numeric_limits<int64_t>::max()},
        {"-1e300", std::numeric_limits<int64_t>::min()},
        {"18446744073709551615", std::numeric_limits<int64_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(catalogInt(Json::parse(c.json)), c.expected);
    }
}

TEST(CatalogRead, StringsAndDoubles) {
    EXPECT_EQ(catalogString(Json("  Inter \n")), "Inter");
    EXPECT_EQ(catalogString(Json("   ")), std::nullopt);
    EXPECT_EQ(catalogString(Json(5)), std::nullopt);
    EXPECT_EQ(catalogDouble(Json(3)), 3.0);
    EXPECT_EQ(catalogDouble(Json("3")), std::nullopt);
    EXPECT_EQ(catalogStringList(Json::parse(R"([" a ", "", 3, "a"])")), (std::vector<std::string>{"a", "a"}));
    EXPECT_TRUE(catalogStringList(Json("a")).empty());
    EXPECT_EQ(catalogIntList(Json::parse(R"([700, 400.4, "x", 400])")), (std::vector<int64_t>{400, 700}));
    EXPECT_EQ(catalogMapList(Json::parse(R"([{}, 1, [], {"a":1}])")).size(), 2u);
}

TEST(CatalogRead, ColoursReadAlphaFirstAndWriteShortestForm) {
    const struct {
        const char* text;
        std::optional<uint32_t> expected;
    } cases[] = {
        {"#FF8800", 0xFFFF8800u},   {"80ff8800", 0x80FF8800u}, {" #00000000 ", 0x00000000u},  {"#fff", std::nullopt},
        {"##ff8800", std::nullopt}, {"#ff88zz", std::nullopt}, {"#ff8800ff00", std::nullopt}, {"+f8800", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(catalogColor(Json(c.text)), c.expected);
    }
    EXPECT_EQ(catalogColor(Json(0xFFFF8800u)), std::nullopt);
    EXPECT_EQ(catalogColorToHex(0xFFFF8800u), "#ff8800");
    EXPECT_EQ(catalogColorToHex(0x0000000Au), "#0000000a");
    EXPECT_EQ(catalogColorToHex(0x80FF8800u), "#80ff8800");
}

TEST(CatalogRead, TemplateRegionsKeepKnownCodesOnly) {
    EXPECT_EQ(readTemplateRegions(Json::parse(R"([" VN ", "vn", "fr", 3])")), std::vector<std::string>{"vn"});
    EXPECT_TRUE(readTemplateRegions(Json("vn")).empty());
    EXPECT_TRUE(readTemplateRegions(Json::parse(R"(["fr"])")).empty());
}

}  // namespace
}  // namespace vd
