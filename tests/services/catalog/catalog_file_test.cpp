#include "services/catalog/catalog_file.h"

#include "framework/logging/log_capture.h"
#include "services/catalog/catalog_read.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace vd {
namespace {

// Keeps a row's id; refuses rows with "bad": true, throws on "throw": true.
std::optional<std::string> readIdRow(const Json& row) {
    if (row.contains("throw")) throw std::runtime_error("boom");
    if (row.contains("bad")) return std::nullopt;
    return catalogString(row.at("id"));
}

CatalogFile<std::string> decodeIds(const char* text) {
    return decodeCatalogFile<std::string>(text, "fonts", readIdRow);
}

TEST(CatalogFileDecode, EnvelopeFaultsEmptyTheSectionWithTheirLine) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {R"({"kind":"font","items":[{"id":"a"}]})", R"(Design catalog: expected kind "fonts", found "font")"},
        {R"({"items":[{"id":"a"}]})", R"(Design catalog: expected kind "fonts", found null)"},
        {R"({"kind":"fonts","items":{}})", "Design catalog: fonts has no items list"},
        {R"([{"id":"a"}])", "Design catalog: fonts is not a JSON object"},
        {R"({"kind":"fonts",)", "Design catalog: fonts is not valid JSON: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        const CatalogFile<std::string> file = decodeIds(c.text);
        EXPECT_TRUE(file.items.empty());
        EXPECT_EQ(file.dropped, 0);
        EXPECT_TRUE(log.contains(c.line)) << (log.lines().empty() ? "" : log.lines().front());
    }
}

TEST(CatalogFileDecode, SchemaVersionIsReadButNeverChecked) {
    for (const char* text :
         {R"({"kind":"fonts","items":[{"id":"a"}]})", R"({"kind":"fonts","schemaVersion":99,"items":[{"id":"a"}]})",
          R"({"kind":"fonts","schemaVersion":1e300,"items":[{"id":"a"}]})"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(decodeIds(text).items, std::vector<std::string>{"a"});
    }
}

TEST(CatalogFileDecode, DuplicateIdIsLoggedThenCounted) {
    LogCapture log;
    const CatalogFile<std::string> file = decodeIds(R"({"kind":"fonts","items":[{"id":"a"},{"id":" a "}]})");
    EXPECT_EQ(file.items, std::vector<std::string>{"a"});
    EXPECT_EQ(file.dropped, 1);
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(R"(Design catalog: fonts has a duplicate id "a")"), std::string::npos);
    EXPECT_NE(lines[1].find("Design catalog: fonts dropped 1 malformed row(s)"), std::string::npos);
}

TEST(CatalogFileDecode, BadRowsAreDroppedAndCountedQuietlyExceptThrows) {
    LogCapture log;
    // A numeric id, a blank id, a non-object, a rejected row whose id then counts as seen, and a
    // throwing row.
    const CatalogFile<std::string> file =
        decodeIds(R"({"kind":"fonts","items":[{"id":5},{"id":"  "},"x",{"id":"b","bad":true},{"id":"b"},)"
                  R"({"id":"c","throw":true},{"id":"d"}]})");
    EXPECT_EQ(file.items, std::vector<std::string>{"d"});
    EXPECT_EQ(file.dropped, 6);
    EXPECT_TRUE(log.contains(R"(fonts has a duplicate id "b")"));
    EXPECT_TRUE(log.contains("Design catalog: fonts row threw while decoding: boom"));
    EXPECT_TRUE(log.contains("fonts dropped 6 malformed row(s)"));
    EXPECT_EQ(log.lines().size(), 3u);
}

}  // namespace
}  // namespace vd
