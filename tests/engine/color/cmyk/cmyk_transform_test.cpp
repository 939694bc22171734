// The CMYK transform against lcms2's transicc on our built-in profile and on Ghostscript's.
#include "engine/color/cmyk/cmyk_transform.h"
#include "engine/color/icc/icc_pcs.h"
#include "engine/color/icc/icc_profile.h"

#include "cmyk_fixture.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

// transicc's Lab for each CMYK line (percentages), relative colorimetric.
std::vector<std::array<double, 3>> transiccLab(const QString& profile, const std::vector<std::array<double, 4>>& inks) {
    QByteArray input;
    // One line per colour, in percent with four decimals; the random inks below are rounded to
    // match.
    for (const auto& v : inks) input += QString::asprintf("%.4f %.4f %.4f %.4f\n", v[0], v[1], v[2], v[3]).toUtf8();
    QProcess tool;
    tool.start("transicc", {"-t1", "-n", "-i", profile, "-o", "*Lab"});
    tool.write(input);
    // The tool reads until its input ends, so without closing the channel it would wait for more
    // and run into the 60 s limit.
    tool.closeWriteChannel();
    EXPECT_TRUE(tool.waitForFinished(60000));
    std::vector<std::array<double, 3>> labs;
    for (const QByteArray& line : tool.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // Only lines of exactly three numbers count as results; a failed conversion ends the loop
        // and drops the line. A lost line would show up as a size mismatch in the caller.
        bool ok = parts.size() == 3;
        std::array<double, 3> lab{};
        for (int k = 0; ok && k < 3; ++k) lab[k] = parts[k].toDouble(&ok);
        if (ok) labs.push_back(lab);
    }
    return labs;
}

// The parameter is the path of the profile, which both our transform and transicc load.
class CmykTransformPeerTest : public ::testing::TestWithParam<QString> {};

TEST_P(CmykTransformPeerTest, ThousandInkMixturesMatchTransiccWithinHalfADeltaE) {
    const QString path = GetParam();
    const auto profile = IccProfile::parse(test::readBytes(path));
    ASSERT_TRUE(profile);
    auto transform = CmykTransform::create(*profile);
    ASSERT_TRUE(transform);
    // The fixed seed gives the same thousand mixtures on each run, so a failure can be repeated.
    QRandomGenerator random(39);
    std::vector<std::array<double, 4>> inks(1000);
    // Rounding to four decimals gives both sides the same input: 12.34567 becomes 12.3457, which
    // is just what gets printed for transicc.
    for (auto& v : inks)
        for (double& c : v) c = std::round(random.bounded(100.0) * 1e4) / 1e4;
    // The first three random mixtures give way to the corners: bare paper, all inks full, and pure
    // cyan.
    inks[0] = {0, 0, 0, 0}, inks[1] = {100, 100, 100, 100}, inks[2] = {100, 0, 0, 0};
    const auto peer = transiccLab(path, inks);
    // This has to stop the test, because the loop reads peer by the index of inks.
    ASSERT_EQ(peer.size(), inks.size());
    double worst = 0;
    for (size_t i = 0; i < inks.size(); ++i) {
        double lab[3];
        // The transform takes inks from 0 to 1, the peer takes percentages.
        transform->cmykToLab(lab, inks[i][0] / 100, inks[i][1] / 100, inks[i][2] / 100, inks[i][3] / 100);
        worst = std::max(worst, deltaE2000(lab[0], lab[1], lab[2], peer[i][0], peer[i][1], peer[i][2]));
    }
    EXPECT_LE(worst, 0.5);
    RecordProperty("worst_delta_e", std::to_string(worst));
}

// The names follow the position in Values, so a new profile needs its own name here: as written,
// each index above 0 is called Ghostscript.
INSTANTIATE_TEST_SUITE_P(Profiles, CmykTransformPeerTest,
                         ::testing::Values(test::builtinCmykPath(), QString(test::kGhostscriptCmyk)),
                         [](const auto& info) { return std::string(info.index == 0 ? "Builtin" : "Ghostscript"); });

TEST(CmykTransformTest, RoundTripsAndBlackPointScaling) {
    const auto profile = IccProfile::parse(test::builtinCmykBytes());
    ASSERT_TRUE(profile);
    auto relative = CmykTransform::create(*profile);
    auto perceptual = CmykTransform::create(*profile, CmykIntent::perceptual);
    ASSERT_TRUE(relative && perceptual);
    // Only the relative colorimetric transform carries a black point here; the perceptual one has
    // none.
    EXPECT_TRUE(relative->blackPoint());
    EXPECT_FALSE(perceptual->blackPoint());
    // sRGB black goes to the profile's darkest neutral and comes back as black.
    double inks[4], rgb[3];
    relative->rgbToCmyk(inks, 0, 0, 0);
    relative->cmykToRgb(rgb, inks[0], inks[1], inks[2], inks[3]);
    for (double c : rgb) EXPECT_NEAR(c, 0.0, 0.02);
    // White must come out as bare paper, with next to no ink of any kind.
    relative->rgbToCmyk(inks, 1, 1, 1);
    for (double c : inks) EXPECT_NEAR(c, 0.0, 0.02);
    double lab[3];
    relative->rgbToLab(lab, 1, 1, 1);
    EXPECT_NEAR(lab[0], 100.0, 0.01);
}

TEST(CmykTransformTest, RefusesProfilesThatCannotConvertInks) {
    const auto rgb = IccProfile::parse(test::readBytes(test::kGhostscriptRgb));
    ASSERT_TRUE(rgb);
    // The profile parses, so it is the transform that refuses it, for having no ink channels.
    EXPECT_FALSE(CmykTransform::create(*rgb));
    // The built-in profile with its colour space renamed, then with its device table removed.
    std::string bytes = test::builtinCmykBytes();
    std::string renamed = bytes;
    // Bytes 16 to 19 of an ICC header name the device colour space. The new name has four bytes as
    // well, so no offset in the file moves.
    renamed.replace(16, 4, "GRAY");
    EXPECT_FALSE(CmykTransform::create(*IccProfile::parse(renamed)));
    std::string noPcs = bytes;
    // Bytes 20 to 23 name the connection space, and Luv is not one the transform accepts. The
    // trailing space keeps the length at four.
    noPcs.replace(20, 4, "Luv ");
    EXPECT_FALSE(CmykTransform::create(*IccProfile::parse(noPcs)));
    // A broken A2B1 falls back to A2B0 under relative colorimetric.
    const auto parsed = IccProfile::parse(bytes);
    const IccTag a2b0 = *parsed->tag("A2B0");
    std::string brokenA2b1 = bytes;
    for (int row = 0; row < 7; ++row) {
        // The tag table starts after the 128-byte header and a 4-byte count, with 12 bytes per
        // tag: name, offset, size. Row 2, for example, is at 132 + 24 = 156.
        const size_t at = 132 + 12 * row;
        // Sets the tag's offset to 128 (big-endian), where the tag count sits, so no table is
        // found there. The explicit length 4 is needed because the literal begins with zero bytes.
        if (brokenA2b1.substr(at, 4) == "A2B1") brokenA2b1.replace(at + 4, 4, std::string("\0\0\0\x80", 4));
    }
    const auto fallback = IccProfile::parse(brokenA2b1);
    ASSERT_TRUE(fallback);
    // The two tags must not point to the same data, or the success below would say nothing about
    // the fallback.
    ASSERT_NE(fallback->tag("A2B1"), std::optional<IccTag>(a2b0));
    EXPECT_TRUE(CmykTransform::create(*fallback));
}

}  // namespace
}  // namespace vd
