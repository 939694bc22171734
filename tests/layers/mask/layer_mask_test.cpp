// Layer masks: JSON form, keys, the grey PNG codec (judged by Python's PIL) and the refusal of
// a plane that does not fill its size.
#include "layers/mask/layer_mask.h"
#include "core/json/layer_read_error.h"
#include "layers/mask/mask_codec.h"

#include "support/image_bytes.h"
#include "support/python_runner.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>
#include <nlohmann/json.hpp>

namespace vd {
namespace {

// Byte i holds i * 7 mod 256, so ramp(3, 2) is 0, 7, 14, 21, 28, 35 and i = 37 wraps to 3.
// Neighbours always differ, so a shifted or reordered plane does not compare equal. The Python
// script below recomputes the same formula, so the two must change together.
QByteArray ramp(int width, int height) {
    QByteArray plane(width * height, Qt::Uninitialized);
    for (int i = 0; i < plane.size(); ++i) plane[i] = static_cast<char>((i * 7) & 0xFF);
    return plane;
}

// The extra text is pasted in before the closing brace, so it must be empty or begin with a comma.
// The stated 3 x 2 size needs a plane of six bytes, which is what ramp(3, 2) gives.
Json maskJson(const char* extra = "") {
    return Json::parse(std::string(R"({"assetRef":"masks/a.png","width":3,"height":2,"anchorRect":[0,0,30,20])") +
                       extra + "}");
}

TEST(LayerMaskJson, WritesEveryMemberButDefaultDensityAndRoundsContraction) {
    const LayerMask mask(ramp(3, 2), 3, 2, QRectF(1, 2, 30, 20));
    // Comparing the dumped text pins the order of the members and the number forms as well: the
    // rectangle is written with decimals, contractExpand as an integer.
    EXPECT_EQ(mask.toJson(LayerMask::assetRefForLayer("L1")).dump(),
              R"({"assetRef":"masks/L1.png","width":3,"height":2,"anchorRect":[1.0,2.0,30.0,20.0],)"
              R"("isEnabled":true,"isInverted":false,"feather":0.0,"contractExpand":0,"smooth":0.0})");
    EXPECT_EQ(mask.copyWith({}, {}, {}, 0.5).toJson("x")["density"], 0.5);
    EXPECT_EQ(LayerMask::fromJson(maskJson(R"(,"density":1.7)"), ramp(3, 2)).density(), 1.0);
    // Halves round away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where rounding
    // half to even would give 2 and -2.
    EXPECT_EQ(LayerMask::fromJson(maskJson(R"(,"contractExpand":2.5)"), ramp(3, 2)).contractExpand(), 3);
    EXPECT_EQ(LayerMask::fromJson(maskJson(R"(,"contractExpand":-2.5)"), ramp(3, 2)).contractExpand(), -3);
    const LayerMask read = LayerMask::fromJson(Json::parse(mask.toJson("x").dump()), ramp(3, 2));
    EXPECT_EQ(read, mask);
    EXPECT_EQ(read.hash(), mask.hash());

    // Each text breaks one rule: no anchorRect, a fractional width, a rectangle of three numbers,
    // and a number where a boolean belongs. The plane is a fitting one, so the error can only come
    // from the JSON.
    for (const char* bad : {R"({"width":3,"height":2})", R"({"width":3.5,"height":2,"anchorRect":[0,0,1,1]})",
                            R"({"width":3,"height":2,"anchorRect":[0,0,1]})",
                            R"({"width":3,"height":2,"anchorRect":[0,0,1,1],"isEnabled":1})"})
        EXPECT_THROW(LayerMask::fromJson(Json::parse(bad), ramp(3, 2)), LayerTypeError) << bad;
}

TEST(LayerMaskJson, APlaneThatDoesNotFillItsSizeIsRefusedLikeAnUnreadablePng) {
    // Three bytes, eight bytes and none, against the six that 3 x 2 needs: a plane that is too
    // long is refused just like one that is too short.
    for (const QByteArray& plane : {ramp(3, 1), ramp(4, 2), QByteArray()}) {
        try {
            LayerMask::fromJson(maskJson(), plane);
            // Without this line a call that throws nothing would pass the test unnoticed.
            ADD_FAILURE() << "accepted " << plane.size() << " bytes";
        } catch (const MaskFormatError& error) {
            EXPECT_STREQ(error.what(), "Mask PNG is not a valid image");
        }
    }
    EXPECT_THROW(LayerMask(ramp(3, 2), 3, 2, QRectF()).withPlane(ramp(2, 2), 3, 2), MaskFormatError);
}

TEST(LayerMaskJson, AnEncodedMaskKeepsItsPngThroughEveryCopyAndIsComparedByIt) {
    const QByteArray png = MaskCodec::encodePng(LayerMask(ramp(3, 2), 3, 2, QRectF()));
    // The PNG is kept as it came and no plane is unpacked, which is why alpha() is empty below.
    // The size passed in is checked against the JSON: 2 x 3 is refused at the end although it has
    // as many pixels as 3 x 2.
    const LayerMask mask = LayerMask::fromJsonEncoded(maskJson(R"(,"feather":2.0)"), png, QSize(3, 2));
    ASSERT_TRUE(mask.isEncoded());
    EXPECT_TRUE(mask.alpha().isEmpty());
    const LayerMask inverted = mask.copyWith({}, {}, true);
    EXPECT_TRUE(inverted.isEncoded());
    // These are two char pointers, so the check is for the same buffer, not for equal bytes.
    // Encoding the plane again would fail here even if it gave an identical PNG.
    EXPECT_EQ(MaskCodec::encodePng(inverted).constData(), png.constData()) << "saved as read";
    EXPECT_EQ(inverted.copyWith({}, {}, false), mask);
    EXPECT_EQ(inverted.copyWith({}, {}, false).hash(), mask.hash());
    // Only the first pixel differs, 1 instead of 0, and the JSON is the same, so the masks can be
    // told apart only by their PNG bytes.
    const QByteArray other = MaskCodec::encodePng(LayerMask(ramp(3, 2).replace(0, 1, "\x01"), 3, 2, QRectF()));
    EXPECT_FALSE(LayerMask::fromJsonEncoded(maskJson(R"(,"feather":2.0)"), other, QSize(3, 2)) == mask);
    EXPECT_THROW(LayerMask::fromJsonEncoded(maskJson(), png, QSize(2, 3)), MaskFormatError);
}

TEST(LayerMaskKeys, InversionAndDensityChangeOnlyTheCacheKey) {
    const LayerMask mask(ramp(3, 2), 3, 2, QRectF(0, 0, 3, 2));
    // copyWith takes its values by position and an empty one keeps what the mask has: the second
    // is the enabled flag, the third inversion, the fourth density.
    const LayerMask inverted = mask.copyWith({}, {}, true);
    EXPECT_NE(mask.cacheKey("s"), inverted.cacheKey("s"));
    EXPECT_EQ(mask.refineKey("s"), inverted.refineKey("s"));
    EXPECT_NE(mask.cacheKey("s"), mask.copyWith({}, {}, {}, 0.5).cacheKey("s"));
    EXPECT_NE(mask.refineKey("s"), mask.copyWith({}, {}, {}, {}, 1.5).refineKey("s"));
}

TEST(MaskCodec, WritesAnEightBitGreyPngThatPillowReadsBack) {
    // 37 is not a multiple of four, so padding bytes left at the end of a row would shift the rows
    // after it. The 407 bytes also take the ramp past 255 several times.
    const LayerMask mask(ramp(37, 11), 37, 11, QRectF(0, 0, 37, 11));
    const QByteArray png = MaskCodec::encodePng(mask);
    const QString path = test::outputDir("layers_mask") + "/mask.png";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    // Closing flushes the file, which has to happen before Python opens it by its path.
    file.close();
    const std::string script = R"(
import subprocess, sys
from PIL import Image
check = subprocess.run(['pngcheck', sys.argv[1]], capture_output=True, text=True)
print('8-bit grayscale' in check.stdout, check.returncode)
im = Image.open(sys.argv[1])
data = bytes(im.getdata())
ok = all(data[i] == (i * 7) & 0xFF for i in range(len(data)))
print(im.mode, im.size[0], im.size[1], im.info.get('bits', 8) if hasattr(im, 'info') else 8, ok)
)";
    // The first line comes from the pngcheck program, which must be installed: grey at eight bits,
    // exit code 0. The second is Pillow's mode, width, height and bit depth, then whether each
    // byte matches the ramp.
    EXPECT_EQ(test::runPython(script, {}, {path}), "True 0\nL 37 11 8 True\n");
    const MaskPlane plane = MaskCodec::decodePng(png);
    EXPECT_EQ(plane.width, 37);
    EXPECT_EQ(plane.height, 11);
    EXPECT_EQ(plane.alpha, mask.alpha());
}

using test::pngOf;

TEST(MaskCodec, ColourPicturesGiveTheirFirstChannelAndJunkIsRefused) {
    QImage rgba(2, 1, QImage::Format_RGBA8888);
    rgba.setPixelColor(0, 0, QColor(200, 10, 20, 30));
    rgba.setPixelColor(1, 0, QColor(90, 250, 250, 0));
    // 200 is C8 and 90 is 5A, the two red values. Alpha 30 and 0 leave them as they are, so the
    // channel is taken without multiplying by alpha.
    EXPECT_EQ(MaskCodec::decodePng(pngOf(rgba)).alpha, QByteArray("\xC8\x5A", 2));
    // Grey with alpha, written by Pillow so the PNG really is of that colour type.
    const QString path = test::outputDir("layers_mask") + "/grey_alpha.png";
    test::runPython(
        "import sys\nfrom PIL import Image\nIm = Image.new('LA', (2, 1))\n"
        "Im.putpixel((0, 0), (77, 0))\nIm.putpixel((1, 0), (140, 255))\nIm.save(sys.argv[1])\n",
        {}, {path});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // 77 is 4D and 140 is 8C. The first pixel has alpha 0 and still gives its grey value.
    EXPECT_EQ(MaskCodec::decodePng(file.readAll()).alpha, QByteArray("\x4D\x8C", 2));
    try {
        // The text starts with the first four bytes of the PNG signature, so checking those alone
        // would not be enough to refuse it.
        MaskCodec::decodePng(QByteArray("\x89PNG junk"));
        ADD_FAILURE() << "junk decoded";
    } catch (const MaskFormatError& error) {
        EXPECT_STREQ(error.what(), "Mask PNG is not a valid image");
    }
}

}  // namespace
}  // namespace vd
