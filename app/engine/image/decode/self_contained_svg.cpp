/*
 * Rewrites an SVG without the reference attributes that point outside it. The text is inflated if
 * compressed, held to `kMaxSvgBytes`, then read token by token and written again, while an
 * `SvgDrawingCost` follows the elements and the embedded pictures in the same pass. The rewritten
 * text replaces the original only if a reference was refused. Pictures that are not SVG pass
 * through `selfContainedPicture` unchanged, and text that cannot be read ends in an
 * `ImageDecodeError`.
 */
#include "engine/image/decode/self_contained_svg.h"

#include "engine/image/decode/srgb_decode.h"
#include "engine/image/decode/svg_drawing_cost.h"
#include "framework/logging/log.h"

#include <QBuffer>
#include <QImageReader>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zlib.h>

#include <algorithm>
#include <string>

namespace vd {
namespace {

constexpr int kInflateChunkBytes = 1 << 16;
// How many of the refused references the log line names.
constexpr qsizetype kNamedInLog = 3;
// A refused reference can be a whole embedded SVG, so each one is cut before it is logged.
constexpr qsizetype kLoggedReferenceChars = 200;

bool isCompressed(const QByteArray& bytes) {
    return bytes.startsWith("\x1f\x8b");
}

std::string svgTooLarge() {
    return "the SVG holds more than " + std::to_string(kMaxSvgBytes) + " bytes of text";
}

QByteArray inflated(const QByteArray& compressed) {
    if (compressed.size() > kMaxSvgBytes) throw ImageDecodeError(svgTooLarge());
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw ImageDecodeError("the compressed SVG cannot be read");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    QByteArray text;
    char chunk[kInflateChunkBytes];
    int status = Z_OK;
    // The size is tested on each round, so a small file that expands enormously stops at most one
    // chunk past the limit.
    while (status == Z_OK && text.size() <= kMaxSvgBytes) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        // What zlib wrote is the chunk less the room left over: with 60000 of 65536 bytes still
        // free, 5536 are appended.
        text.append(chunk, static_cast<qsizetype>(sizeof chunk - stream.avail_out));
    }
    // Comes before both checks, so zlib's state is released even when they throw.
    inflateEnd(&stream);
    // Tested before the status: a loop stopped by the limit can leave `Z_OK`, which would
    // otherwise be reported as damage. Input that ends too early never reaches `Z_STREAM_END` and
    // is caught by the second check.
    if (text.size() > kMaxSvgBytes) throw ImageDecodeError(svgTooLarge());
    if (status != Z_STREAM_END) throw ImageDecodeError("the compressed SVG is damaged");
    return text;
}

QByteArray svgText(const QByteArray& bytes) {
    if (isCompressed(bytes)) return inflated(bytes);
    if (bytes.size() > kMaxSvgBytes) throw ImageDecodeError(svgTooLarge());
    return bytes;
}

// Blank references, fragments such as "#a" and data: content count as inside; a relative name such
// as "logo.png" counts as outside.
bool pointsOutside(QStringView reference) {
    const QStringView trimmed = reference.trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(u'#') && !trimmed.startsWith(u"data:", Qt::CaseInsensitive);
}

// The bytes of a data: picture as Qt's reader takes them: whatever follows the last "base64,".
QByteArray dataPicture(QStringView reference) {
    const qsizetype at = reference.lastIndexOf(u"base64,");
    if (at < 0) return {};
    // The 7 skips "base64," itself.
    return QByteArray::fromBase64(reference.mid(at + 7).toLatin1());
}

// Whether a reference may stay: a fragment, or a data: picture other than an SVG (Qt's reader
// would read that one with none of these checks, and follow what it names). A picture that stays
// counts towards the document's pixels.
bool keepsReference(QStringView reference, SvgDrawingCost& cost) {
    if (pointsOutside(reference)) return false;
    if (!reference.trimmed().startsWith(u"data:", Qt::CaseInsensitive)) return true;
    const QByteArray picture = dataPicture(reference);
    if (picture.isEmpty()) return true;
    // Judged by the decoded bytes, not by the media type the reference declares, so an SVG
    // labelled as a PNG is refused too.
    if (isSvgPicture(picture)) return false;
    const QSize size = storedPictureSize(picture);
    // Widened before multiplying: 50000 by 50000 is 2.5 billion, more than a 32-bit int holds.
    if (size.isValid()) cost.carryPicture(std::int64_t{size.width()} * size.height());
    return true;
}

void writeElement(const QXmlStreamReader& reader, QXmlStreamWriter& writer, QStringList& refused,
                  SvgDrawingCost& cost) {
    writer.writeStartElement(reader.qualifiedName().toString());
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        // `keepsReference` also adds to the cost, so it is called once per attribute, and only for
        // names that carry a reference. A refused attribute is left out while its element stays.
        if (svgNamesReference(attribute.qualifiedName()) && !keepsReference(attribute.value(), cost)) {
            refused.append(attribute.value().toString());
            continue;
        }
        writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    }
}

[[noreturn]] void unreadable(const QXmlStreamReader& reader) {
    throw ImageDecodeError("the SVG cannot be read (" + reader.errorString().toStdString() + ", line " +
                           std::to_string(reader.lineNumber()) + ")");
}

std::string loggedReferences(const QStringList& refused) {
    QStringList named;
    for (qsizetype i = 0; i < std::min(refused.size(), kNamedInLog); ++i)
        named.append(refused[i].left(kLoggedReferenceChars));
    std::string line = std::to_string(refused.size()) + " reference" + (refused.size() == 1 ? "" : "s") + " (" +
                       named.join(QStringLiteral(", ")).toStdString();
    // Five refused references read "5 references (a, b, c, ...)"; one reads "1 reference (a)".
    return line + (refused.size() > kNamedInLog ? ", ...)" : ")");
}

}  // namespace

bool isSvgPicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return isSvgPicture(buffer);
}

bool isSvgPicture(QIODevice& device) {
    const QByteArray format = QImageReader::imageFormat(&device);
    return format == "svg" || format == "svgz";
}

SelfContainedSvg selfContainedSvg(const QByteArray& bytes) {
    SelfContainedSvg result{svgText(bytes), {}};
    QByteArray rewritten;
    QXmlStreamWriter writer(&rewritten);
    QXmlStreamReader reader(result.bytes);
    // As Qt's SVG reader reads it: a prefix is part of the name, declared or not.
    reader.setNamespaceProcessing(false);
    SvgDrawingCost cost;
    while (!reader.atEnd()) {
        reader.readNext();
        // Leaves before the broken token is written; the error is thrown after the loop.
        if (reader.hasError()) break;
        if (reader.isStartElement()) {
            cost.open(reader);
            writeElement(reader, writer, result.refused, cost);
            continue;
        }
        // Pairs with the `open` of the start element, which keeps the cost's nesting in step with
        // the document.
        if (reader.isEndElement()) cost.close();
        // The output gets a declaration of its own, since the writer produces UTF-8 whatever
        // encoding the source declared.
        if (reader.isStartDocument())
            writer.writeStartDocument();
        else
            writer.writeCurrentToken(reader);
    }
    if (reader.hasError()) unreadable(reader);
    cost.finish();
    // With nothing refused the text stays byte for byte as read, though a compressed SVG is by now
    // inflated.
    if (!result.refused.isEmpty()) result.bytes = std::move(rewritten);
    return result;
}

// Yields the root element alone, with its attributes except references and without its children.
// Reading stops at the first start tag, so damage further down goes unnoticed here.
QByteArray svgRootDocument(const QByteArray& bytes) {
    const QByteArray text = svgText(bytes);
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd() && !reader.isStartElement()) reader.readNext();
    // The loop also ends on a parse error or on text without any element, and both are reported as
    // unreadable.
    if (!reader.isStartElement()) unreadable(reader);
    QByteArray root;
    QXmlStreamWriter writer(&root);
    writer.writeStartDocument();
    writer.writeStartElement(reader.qualifiedName().toString());
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        if (!svgNamesReference(attribute.qualifiedName()))
            writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    // Closes the root element too, so no separate end tag is written.
    writer.writeEndDocument();
    return root;
}

QByteArray selfContainedPicture(QByteArray bytes) {
    if (!isSvgPicture(bytes)) return bytes;
    SelfContainedSvg svg = selfContainedSvg(bytes);
    if (!svg.refused.isEmpty())
        logWarning("[image]", "an SVG is drawn without what it names outside itself: " + loggedReferences(svg.refused));
    // The move is spelled out because a member of a local object is not moved by a plain return. A
    // compressed SVG comes back as plain text.
    return std::move(svg.bytes);
}

}  // namespace vd
