#include "core/utils/file_name_sanitizer.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(SanitizeFileName, ReplacementsTrimsAndDots) {
    struct Case {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"a/b:c", "a_b_c"},
        {"  .hidden. . ", "hidden"},
        {"///", ""},
        {"..a", "a"},
        {"", ""},
        {"   ", ""},
        {"a\\b*c?d\"e<f>g|h", "a_b_c_d_e_f_g_h"},
        {"tab\there\nline", "tab_here_line"},
        {"._ x", "_ x"},  // white space after leading dots stays
        {". x", " x"},
        {"report...", "report"},
        {"_a_", "_a_"},
        {"\u00A0name\u3000", "name"},  // Unicode white space trimmed too
        {"Ảnh đẹp.png", "Ảnh đẹp.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(sanitizeFileNameOrEmpty(c.name), c.expected) << c.name;
}

TEST(SanitizeFileName, CapsAt255BytesOnACharacterBoundary) {
    EXPECT_EQ(sanitizeFileNameOrEmpty(std::string(300, 'a')), std::string(255, 'a'));
    // 'ế' is three bytes in UTF-8: 85 of them fill 255 bytes exactly, 86 must not be cut inside.
    std::string accented;
    for (int i = 0; i < 86; ++i) accented += "ế";
    EXPECT_EQ(sanitizeFileNameOrEmpty(accented).size(), 255u);
    const std::string shifted = sanitizeFileNameOrEmpty("x" + accented);
    EXPECT_EQ(shifted.size(), 253u);  // "x" + 84 whole characters
    EXPECT_EQ(shifted.substr(shifted.size() - 3), "ế");
    // A cut that ends on dots or spaces drops them, as the rules drop trailing ones.
    EXPECT_EQ(sanitizeFileNameOrEmpty(std::string(250, 'b').append("....  tail")), std::string(250, 'b'));
}

TEST(SanitizeFolderName, DotNamesAndFallback) {
    EXPECT_EQ(sanitizeFolderName("..", "App icon"), "App icon");
    EXPECT_EQ(sanitizeFolderName(" . ", "App icon"), "App icon");
    EXPECT_EQ(sanitizeFolderName("*", "App icon"), "App icon");
    EXPECT_EQ(sanitizeFolderName("My brief: v2", "App icon"), "My brief_ v2");
    EXPECT_EQ(sanitizeFolderNameOrEmpty("..."), "");
}

TEST(PathInsideFolder, JoinsOnlyNamesThatStayInside) {
    const std::filesystem::path base = "/tmp/renders";
    EXPECT_EQ(pathInsideFolder(base, "App icon"), std::filesystem::path("/tmp/renders/App icon"));
    EXPECT_EQ(pathInsideFolder("/tmp/renders/", "a"), std::filesystem::path("/tmp/renders/a"));
    EXPECT_EQ(pathInsideFolder("/tmp/x/../renders", "a"), std::filesystem::path("/tmp/renders/a"));
    for (const char* bad : {"", ".", "..", "../etc", "a/b", "/etc", "a\\b"})
        EXPECT_FALSE(pathInsideFolder(base, bad)) << bad;
    EXPECT_FALSE(pathInsideFolder(base, std::string_view("a\0b", 3)));
    // Whatever an agent sends, the sanitised name joins inside the folder.
    for (const char* hostile : {"../../etc/passwd", "..", "/", "..\\..", " ../ ", "~/.ssh"}) {
        const auto joined = pathInsideFolder(base, sanitizeFolderName(hostile, "App icon"));
        ASSERT_TRUE(joined) << hostile;
        EXPECT_EQ(joined->parent_path(), base) << hostile;
    }
}

}  // namespace
}  // namespace vd
