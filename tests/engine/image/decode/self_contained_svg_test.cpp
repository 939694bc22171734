// SVG pictures that name a file outside themselves in every way Qt's SVG reader would follow: the
// decode road draws the rest of the picture, never opens the file (the kernel's record of opens
// says so) and logs what it refused; data: pictures and fragments still draw.
#include "engine/image/decode/self_contained_svg.h"
#include "engine/image/decode/srgb_decode.h"
#include "engine/image/decode/svg_drawing_cost.h"

#include "support/file_open_watch.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace vd {
namespace {

// Feeds hand-built SVG documents to the image decoder and checks the pixels, the log and whether a
// named file was opened. The fixture puts a red secret.png in a temporary folder, makes that the
// working folder and collects Qt's messages in g_logged. The documents are green on top and leave
// the lower half to the reference under test, so red there would mean the file was read. Later
// tests cover truncated input, documents too costly to draw, and the size read of files on disk.
std::vector<std::string> g_logged;

QByteArray pngOf(QColor colour) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Green on the top half; the bottom half is whatever `image` draws.
QByteArray svgOf(const QByteArray& image, const QByteArray& prolog = {},
                 const QByteArray& namespaces = R"( xmlns:xlink="http://www.w3.org/1999/xlink")") {
    // The prolog goes before the root element, where a DOCTYPE has to stand. Passing empty
    // namespaces leaves the xlink prefix undeclared. The rectangle's id gives a fragment reference
    // something to point at.
    return prolog + R"(<svg xmlns="http://www.w3.org/2000/svg")" + namespaces +
           R"( width="16" height="16"><rect id="r" width="16" height="8" fill="#00ff00"/>)" + image + "</svg>";
}

QByteArray imageNaming(const QByteArray& attribute, const QByteArray& reference) {
    // The reference goes in unescaped, so an entity such as &pic; stays one for the parser to
    // expand.
    return R"(<image x="0" y="8" width="16" height="8" )" + attribute + "=\"" + reference + "\"/>";
}

QByteArray gzipped(const QByteArray& text) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst case for this stream, so one deflate call with Z_FINISH
    // completes. The buffer is cut to total_out afterwards, which is read before deflateEnd.
    QByteArray out(int(deflateBound(&stream, uLong(text.size()))), '\0');
    // zlib declares its input pointer without const but does not write through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.constData()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Working folder and message handler both belong to the whole process, so the fixture keeps the
// earlier ones and puts them back after each test.
class SelfContainedSvgTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        secret = folder.filePath("secret.png");
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngOf(Qt::red));
        file.close();
        // Relative names are resolved against the working folder.
        previousFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        g_logged.clear();
        // Qt takes a plain function pointer here, so the lambda can capture nothing and the lines
        // go to a global.
        previousHandler = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { g_logged.push_back(text.toStdString()); });
    }
    void TearDown() override {
        qInstallMessageHandler(previousHandler);
        // The temporary folder is removed when the fixture is destroyed, after this, so the
        // process is no longer standing in it.
        QDir::setCurrent(previousFolder);
    }

    QTemporaryDir folder;
    QString secret;
    QString previousFolder;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(SelfContainedSvgTest, DrawsTheRestAndOpensNoFileItNames) {
    const QByteArray path = secret.toUtf8();
    const QByteArray named = imageNaming("xlink:href", path);
    // Every case leads to the same secret by another way. Some show the path only after a step:
    // the entity has to be expanded, the data: picture decoded and the gzip unpacked before there
    // is a reference to refuse.
    const std::pair<const char*, QByteArray> cases[] = {
        {"a path", svgOf(named)},
        {"a file URL", svgOf(imageNaming("xlink:href", "file://" + path))},
        {"a relative name", svgOf(imageNaming("xlink:href", "secret.png"))},
        {"plain href", svgOf(imageNaming("href", path))},
        {"an undeclared prefix", svgOf(named, {}, {})},
        {"an entity", svgOf(imageNaming("xlink:href", "&pic;"), "<!DOCTYPE svg [<!ENTITY pic \"" + path + "\">]>")},
        {"an SVG naming the file", svgOf(imageNaming("xlink:href", folder.filePath("inner.svg").toUtf8()))},
        {"an SVG inside a data: picture",
         svgOf(imageNaming("xlink:href", "data:image/svg+xml;base64," + svgOf(named).toBase64()))},
        {"compressed", gzipped(svgOf(named))},
    };
    // This file exists and names the secret in turn, so a reader that followed the first reference
    // would reach the secret through it.
    QFile inner(folder.filePath("inner.svg"));
    ASSERT_TRUE(inner.open(QIODevice::WriteOnly));
    inner.write(svgOf(named));
    inner.close();
    for (const auto& [what, svg] : cases) {
        SCOPED_TRACE(what);
        // A new watch and an emptied log for each case, so the counts below belong to this
        // document alone.
        test::FileOpenWatch watch(secret.toStdString());
        // If the watch could not be set up, a count of 0 opens would prove nothing.
        ASSERT_TRUE(watch.watching());
        g_logged.clear();
        const QImage drawn = decodeImageSrgbSync(svg);
        ASSERT_EQ(drawn.size(), QSize(16, 16));
        EXPECT_EQ(drawn.pixelColor(8, 2), QColor(Qt::green));
        // Row 12 is in the lower half, where the secret picture would have drawn pure red.
        EXPECT_NE(drawn.pixelColor(8, 12).red(), 255);
        // The size read comes before the opens are counted, so it is held to the same rule as the
        // decode.
        EXPECT_EQ(decodedSizeOf(svg), QSize(16, 16));
        EXPECT_EQ(watch.opens(), 0);
        std::vector<std::string> ours;
        // Qt's own reader may log lines too; only those with this prefix are counted.
        for (const std::string& line : g_logged)
            if (line.starts_with("[image]")) ours.push_back(line);
        // One line, although both the decode and the size read have gone over the document since
        // the log was emptied.
        ASSERT_EQ(ours.size(), 1u);
        EXPECT_TRUE(ours[0].starts_with("[image] an SVG is drawn without what it names outside itself: 1 reference ("))
            << ours[0];
    }
}

TEST_F(SelfContainedSvgTest, KeepsDataPicturesAndFragments) {
    const QByteArray blue = "data:image/png;base64," + pngOf(Qt::blue).toBase64();
    // Scaled to half its width and moved down by 8, the rectangle covers x 0 to 8 of the lower
    // half and leaves blue to its right. The raw string needs its own delimiter, because the text
    // itself contains a bracket followed by a quote.
    const QByteArray halfOfTheRect = R"svg(<use xlink:href="#r" transform="translate(0 8) scale(0.5 1)"/>)svg";
    const QByteArray svg = svgOf(imageNaming("xlink:href", blue) + halfOfTheRect);
    const SelfContainedSvg kept = selfContainedSvg(svg);
    EXPECT_TRUE(kept.refused.isEmpty());
    // With nothing to refuse, the document passes through byte for byte.
    EXPECT_EQ(kept.bytes, svg);
    const QImage drawn = decodeImageSrgbSync(svg);
    EXPECT_EQ(drawn.pixelColor(2, 12), QColor(Qt::green));
    EXPECT_EQ(drawn.pixelColor(12, 12), QColor(Qt::blue));
    EXPECT_TRUE(g_logged.empty());
}

TEST_F(SelfContainedSvgTest, RefusesWhatItCannotReadToTheEnd) {
    // Cuts the closing tag short, so the root element is never closed.
    EXPECT_THROW(decodeImageSrgbSync(svgOf(imageNaming("xlink:href", secret.toUtf8())).chopped(3)), ImageDecodeError);
    // The last 8 bytes of a gzip stream are its checksum and length: the whole text is there, but
    // its end cannot be confirmed.
    EXPECT_THROW(decodeImageSrgbSync(gzipped(svgOf({})).chopped(8)), ImageDecodeError);
    // The size read answers an invalid size where the decode throws.
    EXPECT_FALSE(decodedSizeOf(svgOf("<unclosed>")).isValid());
}

// PNG stores its numbers with the highest byte first: 12000 becomes 00 00 2E E0.
QByteArray bigEndian(quint32 value) {
    QByteArray out;
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char((value >> shift) & 0xFF));
    return out;
}

// The length counts the data alone, while the checksum runs over type and data together. A reader
// that checks either would reject the chunk if the two were mixed up.
QByteArray pngChunk(const char* type, const QByteArray& data) {
    const QByteArray typed = QByteArray(type, 4) + data;
    const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size())));
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc);
}

// A PNG that states its size and holds no pixels: all the header read of a picture sees.
QByteArray pngHeaderOf(int width, int height) {
    // The five bytes after width and height are given with their length, since they contain zeros
    // at which a C string would end.
    return QByteArray("\x89PNG\r\n\x1a\n") +
           pngChunk("IHDR", bigEndian(quint32(width)) + bigEndian(quint32(height)) + QByteArray("\x08\0\0\0\0", 5)) +
           pngChunk("IDAT", QByteArray(16, '\0')) + pngChunk("IEND", {});
}

// `count` copies of `part`.
QByteArray repeated(const QByteArray& part, int count) {
    QByteArray out;
    // Reserved once, since some callers ask for a hundred thousand copies.
    out.reserve(part.size() * count);
    for (int i = 0; i < count; ++i) out += part;
    return out;
}

// Documents whose drawing would cost far more than their bytes: each is refused, with what it
// passed, before Qt's reader parses it; one within every cap draws.
TEST_F(SelfContainedSvgTest, RefusesWhatWouldDrawPastItsCosts) {
    const QByteArray rect = R"(<rect width="1" height="1"/>)";
    // Ten rectangles used ten times a level, six levels deep: ten million shapes in a kilobyte.
    QByteArray fanOut = "<defs><g id=\"l0\">" + repeated(rect, 10) + "</g>";
    for (int level = 1; level <= 6; ++level)
        fanOut += "<g id=\"l" + QByteArray::number(level) + "\">" +
                  repeated("<use xlink:href=\"#l" + QByteArray::number(level - 1) + "\"/>", 10) + "</g>";
    // What stands in defs is not drawn by itself; this single use sets off the whole fan.
    fanOut += "</defs><use xlink:href=\"#l6\"/>";
    // 12000 x 12000 is 144,000,000 pixels, past the cap of 134,217,728, in a file of a few dozen
    // bytes. The cap must therefore go by the size a picture states.
    const QByteArray hugePicture = "data:image/png;base64," + pngHeaderOf(12000, 12000).toBase64();
    // The inputs sit on the far side of each cap: 100001 rectangles against 100000, 300 nested
    // groups against 256. The second loop runs through two groups and has a space before #a, so it
    // is found only if references are trimmed and followed further than one step. The long comment
    // draws nothing and still counts as text.
    const std::pair<const char*, QByteArray> cases[] = {
        {"the SVG draws more than 100000 elements", svgOf(repeated(rect, 100001))},
        {"the SVG draws more than 100000 elements", svgOf(fanOut)},
        {"the SVG nests its elements more than 256 deep", svgOf(repeated("<g>", 300) + repeated("</g>", 300))},
        {"the SVG uses an element inside itself", svgOf(R"(<g id="a"><use xlink:href="#a"/></g>)")},
        {"the SVG uses an element inside itself",
         svgOf(R"(<g id="a"><use xlink:href="#b"/></g><g id="b"><use xlink:href=" #a"/></g>)")},
        {"the SVG carries pictures of more than 134217728 pixels", svgOf(imageNaming("xlink:href", hugePicture))},
        {"the SVG holds more than 33554432 bytes of text",
         svgOf("<!--" + QByteArray(kMaxSvgBytes, ' ') + "-->")},
    };
    for (const auto& [message, svg] : cases) {
        SCOPED_TRACE(message);
        try {
            decodeImageSrgbSync(svg);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "drawn";
        } catch (const ImageDecodeError& error) {
            // The message is looked for inside the error's text, which may hold more around it.
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
        EXPECT_FALSE(decodedSizeOf(svg).isValid());
    }
    // A thousand shapes through three levels of uses, and a small picture, draw.
    QByteArray within = "<defs><g id=\"l0\">" + repeated(rect, 10) + "</g>";
    // Two levels over the base give 10 x 10 x 10 = 1000 rectangles, far below the cap of 100000.
    for (int level = 1; level <= 2; ++level)
        within += "<g id=\"l" + QByteArray::number(level) + "\">" +
                  repeated("<use xlink:href=\"#l" + QByteArray::number(level - 1) + "\"/>", 10) + "</g>";
    within += "</defs><use xlink:href=\"#l2\"/>";
    const QByteArray blue = "data:image/png;base64," + pngOf(Qt::blue).toBase64();
    EXPECT_EQ(decodeImageSrgbSync(svgOf(within + imageNaming("xlink:href", blue))).size(), QSize(16, 16));
}

// The header read of a picture file: an SVG's references are refused there too, and a FIFO
// answers no size instead of holding the reader until something writes to it.
TEST_F(SelfContainedSvgTest, ReadsAPictureFilesSizeWithoutOpeningWhatItNamesOrWaiting) {
    const QString svgPath = folder.filePath("picture.svg");
    QFile svg(svgPath);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write(svgOf(imageNaming("xlink:href", "secret.png")));
    svg.close();
    const QString fifo = folder.filePath("picture.png");
    // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    test::FileOpenWatch watch(secret.toStdString());
    EXPECT_EQ(decodedSizeOfFile(svgPath), QSize(16, 16));
    // The road that starts from a file refuses the reference too: no red in the lower half.
    EXPECT_EQ(decodeImageFileSrgbSync(svgPath).pixelColor(8, 12).red(), 0);
    EXPECT_FALSE(decodedSizeOfFile(fifo).isValid());
    // As with broken documents, the decode throws where the size read gives an invalid size.
    EXPECT_THROW(decodeImageFileSrgbSync(fifo), ImageDecodeError);
    // Here the secret is the picture asked for. This one open also shows that the watch does
    // count, so the reads before it opened nothing.
    EXPECT_EQ(decodedSizeOfFile(secret), QSize(8, 8));
    EXPECT_EQ(watch.opens(), 1) << "only the picture's own read of it";
}

}  // namespace
}  // namespace vd
