// A mask PNG read row by row, whole or shrunk to the size it is drawn: every kind of PNG a file
// may hold, written by Pillow (and an interlaced one by hand, which Pillow cannot write), gives
// its first channel as Pillow reads it, and the shrunk plane is the mean of each box as numpy
// computes it; headers past the cap, cut bytes and a cancelled read are refused.
#include "layers/mask/mask_codec.h"

#include "support/python_runner.h"
#include "support/test_paths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sstream>

namespace vd {
namespace {

// Writes one PNG of each kind and prints, per file: its name, then its first channel in hex
// whole and shrunk to each size (boxes from floor(i * stored / size), means rounded half up).
constexpr const char* kWriteKinds = R"(
import sys, zlib, struct
import numpy as np
from PIL import Image
out, sizes = sys.argv[1], [(12, 10), (17, 11), (1, 1)]
w, h = 48, 30
y, x = np.mgrid[0:h, 0:w]
grey = ((x * 37 + y * 91 + (x * y) % 23) % 256).astype(np.uint8)
rgb = np.dstack([grey, 255 - grey, (grey * 3) % 256]).astype(np.uint8)
alpha = ((x * 11) % 256).astype(np.uint8)
files = {
  'grey8': Image.fromarray(grey, 'L'),
  'grey_alpha': Image.fromarray(np.dstack([grey, alpha]), 'LA'),
  'rgb': Image.fromarray(rgb, 'RGB'),
  'rgba': Image.fromarray(np.dstack([rgb, alpha]), 'RGBA'),
  'palette': Image.fromarray(rgb, 'RGB').quantize(200),
  'bilevel': Image.fromarray(grey, 'L').point(lambda v: 255 if v > 127 else 0).convert('1'),
  'grey16': Image.fromarray(grey.astype(np.uint16) * 257, 'I;16'),
}
for name, image in files.items():
    image.save(f'{out}/{name}.png')

def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))

def interlaced(name, plane):
    ph, pw = plane.shape
    raw = b''
    for sx, sy, dx, dy in [(0,0,8,8), (4,0,8,8), (0,4,4,8), (2,0,4,4), (0,2,2,4), (1,0,2,2), (0,1,1,2)]:
        sub = plane[sy::dy, sx::dx]
        if sub.size:
            raw += b''.join(b'\0' + row.tobytes() for row in sub)
    ihdr = struct.pack('>IIBBBBB', pw, ph, 8, 0, 0, 0, 1)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b'')
    open(f'{out}/{name}.png', 'wb').write(png)
interlaced('interlaced', grey)
interlaced('interlaced_tiny', grey[:2, :3])

def first(path):
    im = Image.open(path)
    if im.mode in ('I', 'I;16'):
        return (np.asarray(im, dtype=np.uint32) // 257).astype(np.uint8)
    return np.asarray(im.convert('RGB'))[:, :, 0]

def shrink(plane, sw, sh):
    ph, pw = plane.shape
    result = np.zeros((sh, sw), dtype=np.uint8)
    for j in range(sh):
        for i in range(sw):
            box = plane[j * ph // sh:(j + 1) * ph // sh, i * pw // sw:(i + 1) * pw // sw].astype(np.float64)
            result[j, i] = int(np.floor(box.mean() + 0.5))
    return result

for name in list(files) + ['interlaced', 'interlaced_tiny']:
    plane = first(f'{out}/{name}.png')
    ph, pw = plane.shape
    planes = [plane] + [shrink(plane, min(sw, pw), min(sh, ph)) for sw, sh in sizes]
    print(name, ' '.join(f'{p.shape[1]}x{p.shape[0]}:{p.tobytes().hex()}' for p in planes))
)";

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TEST(MaskPng, EveryKindGivesItsFirstChannelWholeOrShrunkToTheMeanOfEachBox) {
    const QString out = test::outputDir("layers_mask");
    std::istringstream lines(test::runPython(kWriteKinds, {}, {out}));
    int kinds = 0;
    for (std::string name; lines >> name;) {
        ++kinds;
        const QByteArray png = fileBytes(out + "/" + QString::fromStdString(name) + ".png");
        std::string line;
        std::getline(lines, line);
        std::istringstream planes(line);
        bool whole = true;
        for (std::string expected; planes >> expected; whole = false) {
            const auto colon = expected.find(':');
            int width = 0, height = 0;
            ASSERT_EQ(std::sscanf(expected.c_str(), "%dx%d", &width, &height), 2);
            const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(expected.substr(colon + 1)));
            const MaskPlane plane = whole ? MaskCodec::decodePng(png) : MaskCodec::decodePng(png, QSize(width, height));
            EXPECT_EQ(plane.width, width) << name;
            EXPECT_EQ(plane.height, height) << name;
            EXPECT_EQ(plane.alpha.toHex().toStdString(), bytes.toHex().toStdString())
                << name << " at " << width << "x" << height;
            if (whole) EXPECT_EQ(MaskCodec::pngSize(png), QSize(width, height)) << name;
        }
    }
    EXPECT_EQ(kinds, 9);
}

TEST(MaskPng, HeadersPastTheCapCutBytesAndCancelledReadsAreRefused) {
    // A header stating 16385 x 16384 pixels, and one row of them.
    const QByteArray huge = QByteArray::fromHex(
        "89504e470d0a1a0a0000000d4948445200004001000040000800000000636124660000000b49444154789c6360400500001000"
        "0139bd8f650000000049454e44ae426082");
    EXPECT_THROW(MaskCodec::pngSize(huge), MaskFormatError);
    EXPECT_THROW(MaskCodec::decodePng(huge, QSize(8, 8)), MaskFormatError);

    const QString out = test::outputDir("layers_mask");
    // A gradient, and the same with its pixel stream cut in half inside well-formed chunks.
    test::runPython(R"(
import sys, struct, zlib
from PIL import Image
Image.radial_gradient('L').save(sys.argv[1] + '/radial.png')
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
pixels = zlib.compress(b''.join(b'\0' + bytes((x + y) % 256 for x in range(256)) for y in range(256)))
ihdr = struct.pack('>IIBBBBB', 256, 256, 8, 0, 0, 0, 0)
cut = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', pixels[:len(pixels) // 2]) + chunk(b'IEND', b'')
open(sys.argv[1] + '/cut.png', 'wb').write(cut)
)",
                    {}, {out});
    const QByteArray whole = fileBytes(out + "/radial.png");
    ASSERT_EQ(MaskCodec::pngSize(whole), QSize(256, 256));
    const QByteArray cut = fileBytes(out + "/cut.png");
    ASSERT_EQ(MaskCodec::pngSize(cut), QSize(256, 256));
    EXPECT_THROW(MaskCodec::decodePng(cut, QSize(64, 64)), MaskFormatError);
    EXPECT_THROW(MaskCodec::decodePng(cut), MaskFormatError);
    EXPECT_THROW(MaskCodec::decodePng(QByteArray("\x89PNG junk"), QSize(1, 1)), MaskFormatError);
    EXPECT_THROW(MaskCodec::decodePng(whole, QSize(257, 256)), std::invalid_argument);

    int asked = 0;
    EXPECT_THROW(MaskCodec::decodePng(whole, QSize(32, 32), [&] { return ++asked > 10; }), MaskDecodeCancelled);
    EXPECT_EQ(asked, 11) << "asked between rows, and no row read once the answer is yes";
}

}  // namespace
}  // namespace vd
