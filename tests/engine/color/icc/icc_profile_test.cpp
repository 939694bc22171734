// The profile reader against hand-made structures and against lcms2 on real profiles.
#include "engine/color/icc/icc_profile.h"
#include "engine/color/srgb_icc_profile.h"

#include "icc_fixture.h"

#include <lcms2.h>

#include <gtest/gtest.h>

namespace vd {
namespace {

using test::IccBytes;
using test::profileWith;

// Runs IccProfile::parse over real profiles, where lcms2 serves as the second opinion, and over
// small ones put together by profileWith, where one detail at a time is broken. A successful parse
// gives access to the colour space, PCS, tags, description and profile bytes, while a malformed
// header or tag table gives an empty optional. The offsets in the hand-made tables count from the
// start of the profile: 128 header bytes, a 4-byte tag count, then 12 bytes per row.
std::string signatureText(cmsUInt32Number signature) {
    std::string out(4, ' ');
    for (int k = 0; k < 4; ++k) out[k] = static_cast<char>(signature >> (24 - 8 * k));
    return out;
}

TEST(IccProfileTest, AgreesWithLcmsOnSpacePcsAndDescription) {
    const std::string profiles[] = {test::builtinCmykBytes(), test::readBytes(test::kGhostscriptCmyk),
                                    srgbIccProfile().toStdString()};
    for (const std::string& bytes : profiles) {
        // readBytes gives an empty string when a file cannot be opened, so a profile not installed
        // on the machine stops the test here.
        ASSERT_FALSE(bytes.empty());
        const std::optional<IccProfile> ours = IccProfile::parse(bytes);
        ASSERT_TRUE(ours);
        cmsHPROFILE peer = cmsOpenProfileFromMem(bytes.data(), static_cast<cmsUInt32Number>(bytes.size()));
        ASSERT_NE(peer, nullptr);
        EXPECT_EQ(ours->colorSpace(), signatureText(cmsGetColorSpace(peer)));
        EXPECT_EQ(ours->pcs(), signatureText(cmsGetPCS(peer)));
        char description[256] = {};
        cmsGetProfileInfoASCII(peer, cmsInfoDescription, "en", "US", description, sizeof description);
        EXPECT_EQ(ours->description(), description);
        cmsCloseProfile(peer);
    }
}

TEST(IccProfileTest, TwoLeadingChunkBytesKeepTheTagsAndTheHash) {
    const std::string bytes = test::readBytes(test::kGhostscriptCmyk);
    // The prefix is the chunk number and chunk count that a JPEG ICC segment puts before the
    // profile. The explicit length belongs to the two bytes alone.
    const std::string prefixed = std::string("\x01\x01", 2) + bytes;
    const auto plain = IccProfile::parse(bytes), chunked = IccProfile::parse(prefixed);
    ASSERT_TRUE(plain && chunked);
    EXPECT_EQ(plain->tags(), chunked->tags());
    EXPECT_EQ(iccContentHash(bytes), iccContentHash(prefixed));
    EXPECT_EQ(chunked->bytes(), bytes);
}

TEST(IccProfileTest, ContentHashIsFnv1aOfTheProfileOrOfTheBytes) {
    // Neither input is a profile, so the raw bytes are hashed; with no bytes the 64-bit FNV offset
    // basis comes out unchanged.
    EXPECT_EQ(iccContentHash(""), "cbf29ce484222325");
    EXPECT_EQ(iccContentHash("a"), "af63dc4c8601ec8c");
    EXPECT_EQ(iccContentHash(profileWith("CMYK", "Lab ", {})).size(), 16u);
}

TEST(IccProfileTest, RefusesMalformedHeadersAndTables) {
    // The tag count ends at byte 132, so 131 bytes cut off its last byte.
    std::string short131 = profileWith("CMYK", "Lab ", {}).substr(0, 131);
    std::string tooManyTags = profileWith("CMYK", "Lab ", {});
    tooManyTags[130] = 1, tooManyTags[131] = 1;  // 257 tags
    // Room for all 257 rows is added, so the table itself is not cut short.
    tooManyTags += std::string(12 * 257, '\0');
    const std::string data(16, 'x');
    const uint32_t at = 132 + 12 * 3;
    // Only the 7-byte tag is at fault: its neighbours show 8 bytes, and two rows may share one
    // offset.
    const std::string tiny = profileWith(
        "CMYK", "Lab ", {{"aaaa", at, 8}, {"bbbb", at + 8, 7}, {"cccc", at, 8}}, data);
    const std::string pastEnd = profileWith("CMYK", "Lab ", {{"aaaa", at, 17}}, data);
    // One row needs 132 + 12 = 144 bytes, so 140 ends inside it.
    const std::string noTable = profileWith("CMYK", "Lab ", {{"aaaa", 200, 8}}).substr(0, 140);
    for (const std::string& bad : {short131, tooManyTags, tiny, pastEnd, noTable, std::string("acsp")})
        EXPECT_FALSE(IccProfile::parse(bad));
    const auto empty = IccProfile::parse(profileWith("CMYK", "Lab ", {}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->tags().empty());
    EXPECT_EQ(empty->description(), "");
}

TEST(IccProfileTest, ReadsBothDescriptionForms) {
    const uint32_t at = 132 + 12;
    struct Case {
        std::string element;
        std::string expected;
    };
    IccBytes mluc;
    // Two records of 12 bytes follow the 16-byte head, so the strings start at 40. The first
    // record is the German one, and its text is expected although an English one exists.
    mluc.text("mluc").zeros(4).u32(2).u32(12).text("deDE").u32(8).u32(40).text("enUS").u32(4).u32(48);
    mluc.u16(' ').u16('D').u16('r').u16('u');  // "Dru" with a leading space
    mluc.u16('x').u16('x');
    const Case cases[] = {
        {IccBytes().text("desc").zeros(4).u32(6).text(" Ink ").u8(0).bytes, "Ink"},
        {IccBytes().text("desc").zeros(4).u32(1).u8(0).bytes, ""},
        {IccBytes().text("desc").zeros(4).u32(0).bytes, ""},
        {IccBytes().text("desc").zeros(4).u32(99).text("abc").u8(0).bytes, ""},
        {mluc.bytes, "Dru"},
        {IccBytes().text("text").zeros(4).text("plain").u8(0).bytes, ""},
    };
    for (const Case& c : cases) {
        const auto profile = IccProfile::parse(
            profileWith("CMYK", "Lab ", {{"desc", at, static_cast<uint32_t>(c.element.size())}}, c.element));
        // A description that cannot be read leaves the profile valid; only the text comes back
        // empty.
        ASSERT_TRUE(profile) << c.expected;
        EXPECT_EQ(profile->description(), c.expected);
    }
}

}  // namespace
}  // namespace vd
