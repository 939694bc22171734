// The library on disk and the process store of embedded and missing profiles.
#include "engine/color/cmyk/shared_cmyk_profile_store.h"
#include "engine/color/icc/icc_profile.h"

#include "cmyk_fixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Each test gets an empty temporary folder. The library asks for the folder through a callback,
// and the folder itself does not exist until writeFile makes it.
struct StoreFixture : ::testing::Test {
    QTemporaryDir dir;
    std::filesystem::path folder() const { return std::filesystem::path(dir.path().toStdString()) / "color_profiles"; }
    std::shared_ptr<CmykProfileLibrary> library =
        std::make_shared<CmykProfileLibrary>([this] { return folder(); }, test::builtinCmykPath());
    SharedCmykProfileStore store{library};
    int notified = 0;
    Subscription listening = store.addListener([this] { ++notified; });
    const std::string gs = test::readBytes(test::kGhostscriptCmyk);
    // A user id is the prefix plus the hash of the profile's bytes, so the id can be checked
    // against the content.
    const std::string gsId = "user:" + iccContentHash(gs);

    void writeFile(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(folder());
        QFile file(QString::fromStdString((folder() / name).string()));
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
};

TEST_F(StoreFixture, LibraryAnswersTheBuiltInAndValidUserFilesOnly) {
    EXPECT_EQ(library->bytesFor("builtin:cmyk-default"), test::builtinCmykBytes());
    // Dropping the five characters of "user:" leaves the hash, which is the file's name.
    writeFile(gsId.substr(5) + ".icc", gs);
    EXPECT_EQ(library->bytesFor(gsId), gs);
    // Ids must match the exact form: upper case, a hash cut to 15 digits, one digit too many, a
    // path and an unknown built-in name all give nothing.
    const std::string upper = "user:" + QString::fromStdString(gsId.substr(5)).toUpper().toStdString();
    for (const std::string& bad : {upper, gsId.substr(0, 20), gsId + "0", std::string("user:../../etc/passwd"),
                                   std::string("builtin:other")})
        EXPECT_FALSE(library->bytesFor(bad)) << bad;
    // This id is well formed, but no such file exists, which also gives an empty answer.
    EXPECT_FALSE(library->bytesFor("user:0123456789abcdef"));
}

TEST_F(StoreFixture, EmbeddedProfilesWinOverFilesAndArriveWithoutTheirChunkPrefix) {
    writeFile(gsId.substr(5) + ".icc", "something else");
    // The id is the hash of gs alone, so the two leading bytes have to come off before the hash is
    // compared.
    ASSERT_TRUE(store.registerEmbedded(gsId, std::string("\x01\x01", 2) + gs));
    EXPECT_EQ(store.bytesFor(gsId), gs);
    EXPECT_EQ(notified, 1);
}

TEST_F(StoreFixture, RefusesWrongHashesAndProfilesWithoutInks) {
    EXPECT_FALSE(store.registerEmbedded("user:0123456789abcdef", gs));
    const std::string rgb = test::readBytes(test::kGhostscriptRgb);
    // The hash is right here and in the next case, so the refusal comes from the content: one
    // profile is RGB, the other is no profile at all.
    EXPECT_FALSE(store.registerEmbedded("user:" + iccContentHash(rgb), rgb));
    EXPECT_FALSE(store.registerEmbedded("user:" + iccContentHash("junk"), "junk"));
    EXPECT_EQ(notified, 0);
}

TEST_F(StoreFixture, MissingMarksNotifyOnceAndARegistrationClearsThem) {
    store.markMissing(gsId);
    store.markMissing(gsId);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(store.isMissing(gsId));
    ASSERT_TRUE(store.registerEmbedded(gsId, gs));
    // The registration clears the mark and stores the bytes with one notice, not two. The repeated
    // mark before it changed nothing and was silent.
    EXPECT_EQ(notified, 2);
    EXPECT_FALSE(store.isMissing(gsId));
}

}  // namespace
}  // namespace vd
