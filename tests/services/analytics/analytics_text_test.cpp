/*
 * Checks the pure text helpers behind analytics: time-based ids, hashed user references, scrubbing
 * of home folders and readable error names. Expected values are mostly literals, with the system's
 * sha256sum as a second opinion on the digest.
 */
#include "services/analytics/analytics_text.h"
#include "services/backend/parse_exception.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <regex>
#include <set>

namespace vd {
namespace {

TEST(AnalyticsUuidV7, CarriesTheMillisecondsVersionAndVariant) {
    // Twelve different hex digits fill the 48 time bits, so a shifted or swapped digit shows in
    // the prefix.
    const auto time = std::chrono::system_clock::time_point(std::chrono::milliseconds(0x0123456789ABLL));
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string id = analyticsUuidV7(time);
        ASSERT_TRUE(
            std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-7[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
            << id;
        EXPECT_EQ(id.substr(0, 13), "01234567-89ab");
        seen.insert(id);
    }
    // All ids share one millisecond, so only the random bits can tell them apart.
    EXPECT_EQ(seen.size(), 50u) << "the random bits differ between ids";
}

TEST(AnalyticsUserRef, IsTheSha256OfTheLowerCasedEmail) {
    EXPECT_EQ(analyticsUserRef("Ann@Example.com"), "71d4f55f72fa128dfb468a1a3901507c804b74316488744d769d7f4b16696476");
    // The same digest from the system's own tool.
    QProcess sha;
    sha.start("sha256sum", {"-"});
    sha.write("bob@example.org");
    // Signals the end of input; sha256sum prints nothing until it sees it.
    sha.closeWriteChannel();
    ASSERT_TRUE(sha.waitForFinished());
    // The tool prints the 64 hex digits followed by the input's name, hence the cut.
    EXPECT_EQ(analyticsUserRef("BOB@example.org"), sha.readAllStandardOutput().left(64).toStdString());
    EXPECT_EQ(analyticsUserRef(""), std::nullopt);
    // A given id wins over the email, and with neither there is no person.
    EXPECT_EQ(analyticsPersonId("Ann@Example.com", "u1"), "u1");
    EXPECT_EQ(analyticsPersonId("", ""), std::nullopt);
}

TEST(ScrubAnalyticsText, ReplacesHomeFoldersAndCuts) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/Users/someone/Documents/x.png", "/Users/~/Documents/x.png"},
        {"open /home/ann/a.txt and /home/bob", "open /home/~/a.txt and /home/~"},
        {R"(D:\Users\Ann Lee\x)", R"(C:\Users\~ Lee\x)"},
        {"nothing personal", "nothing personal"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(scrubAnalyticsText(input), expected) << input;
    // Without an explicit limit the text is cut to 200 characters.
    EXPECT_EQ(scrubAnalyticsText(std::string(300, 'a')).size(), 200u);
    EXPECT_EQ(scrubAnalyticsText("abcdef", 3), "abc");
}

TEST(AnalyticsErrorName, IsStableAndUnmangled) {
    EXPECT_EQ(analyticsErrorName(ParseException(0, -1, "x")), "ParseException");
    EXPECT_EQ(analyticsErrorName(std::invalid_argument("x")), "InvalidArgument");
    EXPECT_EQ(analyticsErrorName(std::runtime_error("x")), "RuntimeError");
    // Error messages have a longer limit of 500.
    const auto scrubbed = scrubbedError("RuntimeError", std::string(600, 'm'), "");
    EXPECT_EQ(scrubbed.message.size(), 500u);
    EXPECT_EQ(scrubbed.stack, "");
}

}  // namespace
}  // namespace vd
