// The user LUT library: the id rule that keeps file names safe, an index with a bad entry, and
// a project's LUTs kept beside the library, never written into it.
#include "engine/image/lut/user_lut_library.h"

#include "services/storage/storage_test_support.h"
#include "support/settle_task.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(UserLutIds, OnlyTheUserPatternIsAUserLut) {
    struct Case {
        std::string id;
        bool user;
    };
    const Case cases[] = {
        {"user_a", true},           {"user_" + std::string(120, 'x'), true}, {"user_" + std::string(121, 'x'), false},
        {"user_", false},           {"User_a", false},                       {"user_a.b", false},
        {"user_a-b_C9", true},      {"warm", false},                         {"user_../x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UserLutLibrary::isUserLut(c.id), c.user) << c.id;
}

class UserLutFolder : public test::AppDataFolders {};

TEST_F(UserLutFolder, ABadIndexEntryIsSkippedAndTheRestLoads) {
    writeText(normal / "user_luts" / "library.json",
              R"({"luts":[{"id":"user_one","name":"One"},{"id":5,"name":"bad"},{"id":"user_one","name":"Again"},)"
              R"({"id":"user_two","name":"Two"},{"id":"nope","name":"Built-in"},{"name":"no id"}]})");
    UserLutLibrary library(nullptr);
    test::settle(library.load());
    EXPECT_EQ(library.luts(), (std::vector<UserLut>{{"user_one", "One"}, {"user_two", "Two"}}));
    // A second load is the same finished read.
    test::settle(library.load());
    EXPECT_EQ(library.luts().size(), 2u);
}

TEST_F(UserLutFolder, AProjectsLutsAreKeptBesideTheLibraryNeverWrittenIntoIt) {
    writeText(normal / "user_luts" / "library.json", R"({"luts":[{"id":"user_own","name":"Own"}]})");
    writeText(normal / "user_luts" / "user_own.png", "OWN");
    UserLutLibrary library(nullptr);
    test::settle(library.load());
    try {
        library.restoreFromBytes("a.b", "Dotted", "x");
        FAIL() << "a bad id was restored";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Invalid user LUT id: \"a.b\"");
    }
    library.restoreFromBytes("user_first", "First", "FIRST");
    library.restoreFromBytes("user_first", "Renamed", "CHANGED");
    library.restoreFromBytes("user_own", "Theirs", "THEIRS");
    EXPECT_EQ(library.nameFor("user_first"), "First");
    EXPECT_EQ(library.bytesFor("user_first"), "FIRST");
    // The library's own picture wins over a project's.
    EXPECT_EQ(library.bytesFor("user_own"), "OWN");
    EXPECT_EQ(library.nameFor("user_own"), "Own");
    EXPECT_EQ(library.bytesFor("user_unlisted"), std::nullopt);
    // Nothing of a project is listed or written.
    EXPECT_EQ(library.luts(), (std::vector<UserLut>{{"user_own", "Own"}}));
    EXPECT_FALSE(std::filesystem::exists(normal / "user_luts" / "user_first.png"));
    test::settle(JsonFileStore::settle());
    UserLutLibrary reopened(nullptr);
    test::settle(reopened.load());
    EXPECT_EQ(reopened.luts(), library.luts());
    EXPECT_EQ(reopened.bytesFor("user_first"), std::nullopt);
}

}  // namespace
}  // namespace vd
