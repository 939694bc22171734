#include "core/utils/font_faces.h"
#include "core/utils/id_generator.h"
#include "core/utils/project_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>

namespace vd {
namespace {

TEST(IdGenerator, TimeAndAGrowingCounter) {
    const auto before =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::vector<std::string> ids;
    for (int i = 0; i < 1000; ++i) ids.push_back(IdGenerator::generate());
    const std::regex shape(R"((\d+)_(\d+))");
    long long previousCounter = -1;
    for (const std::string& id : ids) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(id, m, shape)) << id;
        EXPECT_GE(std::stoll(m[1]), before);
        const long long counter = std::stoll(m[2]);
        if (previousCounter >= 0) {
            EXPECT_EQ(counter, previousCounter + 1);
        }
        previousCounter = counter;
    }
    // Many calls land in one microsecond; the counter still keeps every id apart.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
}

TEST(ProjectFile, MatchesStripsAndNames) {
    struct Case {
        const char* path;
        bool matches;
        const char* displayName;
    };
    const Case cases[] = {
        {"/Users/x/My Icon.TESSARYN", true, "My Icon"},
        {"notes.txt", false, "notes.txt"},
        {"a.tessaryn/b", false, "b"},
        {".tessaryn", true, ""},
        {"tessaryn", false, "tessaryn"},
        {"dir/Plan.Tessaryn", true, "Plan"},
        {"x.tessaryn.bak", false, "x.tessaryn.bak"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProjectFile::matches(c.path), c.matches) << c.path;
        EXPECT_EQ(ProjectFile::displayName(c.path), c.displayName) << c.path;
    }
    EXPECT_EQ(ProjectFile::basename("/a/b/c.tessaryn"), "c.tessaryn");
    EXPECT_EQ(ProjectFile::basename("trailing/"), "");
    EXPECT_EQ(ProjectFile::stripExtension("A.TESSARYN"), "A");
}

TEST(FontFaceKey, WeightAndItalicMark) {
    EXPECT_EQ(fontFaceKey(400, false), "400");
    EXPECT_EQ(fontFaceKey(700, true), "700i");
}

}  // namespace
}  // namespace vd
