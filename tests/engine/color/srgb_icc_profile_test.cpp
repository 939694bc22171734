// The sRGB profile byte for byte, as lcms2 reads it and as exiftool finds it in a JPEG.
#include "engine/color/icc/icc_profile.h"
#include "engine/color/srgb_icc_profile.h"

#include "support/jpeg_writer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <lcms2.h>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Pins the built-in sRGB profile from three sides: fixed byte offsets, the project's own
// IccProfile reader together with lcms2, and exiftool looking at a JPEG that carries it. The two
// big-endian readers pick numbers out of the raw bytes and do no range check of their own, so the
// tests assert the size or the marker's position first. Each cast to uint8_t keeps a byte above
// 0x7F from being sign-extended.
uint32_t be32At(const QByteArray& bytes, int at) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = v << 8 | static_cast<uint8_t>(bytes[at + k]);
    return v;
}

uint16_t be16At(const QByteArray& bytes, qsizetype at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) << 8 | static_cast<uint8_t>(bytes[at + 1]));
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    EXPECT_TRUE(tool.waitForFinished(60000));
    return QString::fromUtf8(tool.readAllStandardOutput());
}

TEST(SrgbIccProfileTest, HasTheFixedLayoutAndCurve) {
    const QByteArray& profile = srgbIccProfile();
    // The same address twice means one shared instance is handed out, not a new array per call.
    EXPECT_EQ(&profile, &srgbIccProfile());
    ASSERT_EQ(profile.size(), 2524);
    EXPECT_EQ(be32At(profile, 0), 2524u);
    EXPECT_EQ(be32At(profile, 128), 9u);
    EXPECT_EQ(profile.mid(8, 4), QByteArray("\x02\x10\x00\x00", 4));
    // The curve element starts at 464 with a 12-byte head. Its 1024 entries of 2 bytes then end at
    // 476 + 2048 = 2524, the end of the profile.
    constexpr int kCurve = 464 + 12;
    EXPECT_EQ(be16At(profile, kCurve), 0);
    // Entry 1 lies on the linear part: 65535 / 1023 / 12.92 is about 4.96, rounded to 5.
    EXPECT_EQ(be16At(profile, kCurve + 2), 5);
    EXPECT_EQ(be16At(profile, kCurve + 2 * 1023), 65535);
    for (int i = 1; i < 1024; ++i) EXPECT_LE(be16At(profile, kCurve + 2 * (i - 1)), be16At(profile, kCurve + 2 * i));
    // The value follows the element's 4-byte type and 4 reserved bytes.
    EXPECT_EQ(be32At(profile, 404 + 8), 0x6FA3u);  // rXYZ

    const auto parsed = IccProfile::parse(profile.toStdString());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->colorSpace(), "RGB ");
    EXPECT_EQ(parsed->pcs(), "XYZ ");
    EXPECT_EQ(parsed->description(), "sRGB IEC61966-2.1");
    EXPECT_EQ(parsed->tags().size(), 9u);
    EXPECT_EQ(parsed->tag("gTRC"), parsed->tag("rTRC"));
    EXPECT_EQ(parsed->tag("bTRC"), parsed->tag("rTRC"));
}

TEST(SrgbIccProfileTest, LcmsReadsADisplayProfileOfVersion21) {
    const QByteArray& profile = srgbIccProfile();
    cmsHPROFILE peer = cmsOpenProfileFromMem(profile.constData(), static_cast<cmsUInt32Number>(profile.size()));
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(cmsGetDeviceClass(peer), cmsSigDisplayClass);
    EXPECT_NEAR(cmsGetProfileVersion(peer), 2.1, 1e-9);
    char description[64] = {};
    cmsGetProfileInfoASCII(peer, cmsInfoDescription, "en", "US", description, sizeof description);
    EXPECT_STREQ(description, "sRGB IEC61966-2.1");
    cmsCloseProfile(peer);
}

TEST(SrgbIccProfileTest, JpegWrapperCarriesChunkOneOfOne) {
    const CodecIccProfile jpeg = srgbIccForJpeg();
    EXPECT_EQ(jpeg.name, "ICC_PROFILE");
    ASSERT_EQ(jpeg.data.size(), 2526);
    // Chunk 1 of 1, then the profile's own first field, its size: 0x09DC = 2524.
    EXPECT_EQ(jpeg.data.left(6), QByteArray("\x01\x01\x00\x00\x09\xDC", 6));
    EXPECT_TRUE(IccProfile::parse(jpeg.data.toStdString()));
    EXPECT_EQ(srgbIccForPng().name, "sRGB IEC61966-2.1");
    EXPECT_EQ(srgbIccForPng().data, srgbIccProfile());

    const QByteArray file = test::writeTestJpeg(jpeg.data);
    const qsizetype app2 = file.indexOf(QByteArray("\xFF\xE2", 2));
    ASSERT_GT(app2, 0);
    // The length counts itself, the 12-byte identifier with its zero, the two chunk bytes and the
    // profile: 2 + 12 + 2 + 2524 = 2540.
    EXPECT_EQ(be16At(file, app2 + 2), 2540);
    QTemporaryDir dir;
    QFile out(dir.filePath("still.jpg"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    EXPECT_EQ(run("exiftool", {"-s3", "-ICC_Profile:ProfileDescription", out.fileName()}).trimmed(),
              "sRGB IEC61966-2.1");
}

}  // namespace
}  // namespace vd
