// Auto tone: the black and white points, the colour balance, transparency, the counters of
// large pictures, and the tone mode against PIL's autocontrast.
#include "layers/smart_object/smart_filter_entry.h"
#include "engine/adjustment/auto_tone.h"
#include "support/python_runner.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Feeds pictures to auto tone as raw premultiplied RGBA bytes and reads the corrected bytes back.
// A helper turns an image and a mode into a request, taking the per-channel and balance switches
// from the mode's own table. Small hand-made pictures pin exact results, a huge flat one tests the
// counters, and photos are compared with PIL through Python scripts.
AutoToneRequest requestOf(const QImage& image, AutoToneMode mode) {
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    AutoToneRequest request;
    // The constructor copies the bytes, so the request outlives the local image. Four-byte pixels
    // leave no padding at the row ends, so the copy is exactly width * height * 4 bytes, as a
    // plain pixel array needs.
    request.rgba = QByteArray(reinterpret_cast<const char*>(rgba.constBits()), rgba.sizeInBytes());
    request.width = rgba.width();
    request.height = rgba.height();
    request.perChannel = autoToneModeInfo(mode).perChannel;
    request.balanceColor = autoToneModeInfo(mode).balanceColor;
    return request;
}

TEST(AutoTone, ASingleRedIsOnlyBalanced) {
    QImage red(4, 4, QImage::Format_RGBA8888_Premultiplied);
    red.fill(QColor(255, 0, 0));
    // Each channel holds a single level, so there is no range to stretch; the fall from 255 to 179
    // comes from the colour balance alone.
    const QByteArray out = computeAutoToneRgba(requestOf(red, AutoToneMode::color));
    EXPECT_EQ(std::uint8_t(out[0]), 179);
    EXPECT_EQ(std::uint8_t(out[1]), 0);
    EXPECT_EQ(std::uint8_t(out[2]), 0);
    EXPECT_EQ(std::uint8_t(out[3]), 255);
}

TEST(AutoTone, LevelsFiftyToTwoHundredStretchInEveryMode) {
    QImage ramp(151, 1, QImage::Format_RGBA8888_Premultiplied);
    for (int x = 0; x <= 150; ++x) ramp.setPixel(x, 0, qRgb(50 + x, 50 + x, 50 + x));
    for (AutoToneMode mode : {AutoToneMode::tone, AutoToneMode::contrast, AutoToneMode::color}) {
        const QByteArray out = computeAutoToneRgba(requestOf(ramp, mode));
        // Pixel x holds level 50 + x, so a level's red byte sits at 4 * (level - 50).
        const auto at = [&](int level) { return std::uint8_t(out[4 * (level - 50)]); };
        EXPECT_EQ(at(50), 0) << autoToneModeName(mode);
        // (125 - 50) * 255 / 150 is 127.5, which rounds up to 128. The ramp is grey, so stretching
        // the channels together or apart gives the same answer.
        EXPECT_EQ(at(125), 128) << autoToneModeName(mode);
        EXPECT_EQ(at(200), 255) << autoToneModeName(mode);
    }
}

TEST(AutoTone, TransparencyIsKeptAndCorrectedOnTheStraightColour) {
    QImage clear(5, 5, QImage::Format_RGBA8888_Premultiplied);
    clear.fill(Qt::transparent);
    AutoToneRequest request = requestOf(clear, AutoToneMode::tone);
    request.rgba[0] = 7;  // stray bytes under alpha 0 count nowhere and come back as they were
    EXPECT_EQ(computeAutoToneRgba(request), request.rgba);

    QImage half(2, 1, QImage::Format_RGBA8888_Premultiplied);
    half.setPixel(0, 0, qRgba(0, 0, 0, 255));
    // The stored byte is only about 100, as 200 is scaled by 128 / 255. The levels must be read
    // from the straight colour: black at 0 and 200 as the white point turn this pixel into 255,
    // which is stored as 128 once multiplied by its alpha again.
    half.setPixel(1, 0, qPremultiply(qRgba(200, 200, 200, 128)));
    const QByteArray out = computeAutoToneRgba(requestOf(half, AutoToneMode::contrast));
    EXPECT_EQ(std::uint8_t(out[7]), 128);
    EXPECT_EQ(std::uint8_t(out[4]), (255 * 128 + 127) / 255) << "white, premultiplied again";
}

TEST(AutoTone, AFlatPictureOfTwentyFiveMegapixelsDoesNotOverflow) {
    // 5000 x 5000 opaque pixels put 6.4e9 of weight in one bin: beyond 32 bits.
    AutoToneRequest request;
    request.width = request.height = 5000;
    request.rgba = QByteArray(qsizetype(4) * 5000 * 5000, char(120));
    // Alpha 255 gives every pixel full weight: 25,000,000 * 255 is 6,375,000,000, while 32
    // unsigned bits end at 4,294,967,295.
    for (qsizetype i = 3; i < request.rgba.size(); i += 4) request.rgba[i] = char(255);
    const QByteArray out = computeAutoToneRgba(request);
    EXPECT_EQ(std::uint8_t(out[0]), 120) << "one level: low equals high, nothing stretches";
    // The byte before the final alpha is the last pixel's blue, so the far end of the picture is
    // checked too.
    EXPECT_EQ(std::uint8_t(out[out.size() - 2]), 120);
}

TEST(AutoTone, ToneMatchesPilAutocontrastOnPhotos) {
    QTemporaryDir dir;
    // The script prints just the names of the photos it found and saved, so an empty listing means
    // there is nothing to compare.
    const std::string listing = test::runPython(R"(
import sys, os
from PIL import Image
base = "/usr/lib/python3/dist-packages/skimage/data"
for name in ["coffee.png", "chelsea.png", "astronaut.png"]:
    path = os.path.join(base, name)
    if os.path.exists(path):
        Image.open(path).convert("RGB").save(os.path.join(sys.argv[1], name))
        print(name)
)",
                                                {}, {dir.path()});
    if (listing.empty()) GTEST_SKIP() << "no test photos";
    for (const QString& name : QString::fromStdString(listing).split('\n', Qt::SkipEmptyParts)) {
        const QImage photo(dir.filePath(name));
        const QByteArray out = computeAutoToneRgba(requestOf(photo, AutoToneMode::tone));
        // This image only wraps the bytes of `out` and does not own them, so `out` has to stay
        // alive and unchanged until the save is done.
        QImage ours(reinterpret_cast<const uchar*>(out.constData()), photo.width(), photo.height(),
                    QImage::Format_RGBA8888_Premultiplied);
        ASSERT_TRUE(ours.convertToFormat(QImage::Format_RGB888).save(dir.filePath("ours_" + name)));
        // Both pictures are widened to 32-bit integers before subtracting; in 8 bits a difference
        // of -1 would wrap to 255. The script prints the largest gap over all pixels and channels.
        const std::string worst = test::runPython(R"(
import sys
import numpy as np
from PIL import Image, ImageOps
source, ours = sys.argv[1:]
peer = np.asarray(ImageOps.autocontrast(Image.open(source).convert("RGB"), cutoff=0.25), np.int32)
mine = np.asarray(Image.open(ours).convert("RGB"), np.int32)
print(int(np.abs(peer - mine).max()))
)",
                                                  {}, {dir.filePath(name), dir.filePath("ours_" + name)});
        EXPECT_LE(std::stoi(worst), 1) << name.toStdString();
    }
}

}  // namespace
}  // namespace vd
