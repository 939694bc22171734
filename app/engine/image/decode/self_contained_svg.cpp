#include "engine/image/decode/self_contained_svg.h"

#include "engine/image/decode/srgb_decode.h"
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
constexpr qsizetype kLoggedReferenceChars = 200;

bool isCompressed(const QByteArray& bytes) {
    return bytes.startsWith("\x1f\x8b");
}

QByteArray inflated(const QByteArray& compressed) {
    if (compressed.size() > kMaxPictureFileBytes) throw ImageDecodeError("the compressed SVG is too large");
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw ImageDecodeError("the compressed SVG cannot be read");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    QByteArray text;
    char chunk[kInflateChunkBytes];
    int status = Z_OK;
    while (status == Z_OK && text.size() <= kMaxPictureFileBytes) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        text.append(chunk, static_cast<qsizetype>(sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    if (text.size() > kMaxPictureFileBytes)
        throw ImageDecodeError("the compressed SVG inflates to more than " + std::to_string(kMaxPictureFileBytes) +
                               " bytes");
    if (status != Z_STREAM_END) throw ImageDecodeError("the compressed SVG is damaged");
    return text;
}

// Qt's SVG reader takes both the XLink attribute and the plain one, under any prefix.
bool namesReference(QStringView qualifiedName) {
    return qualifiedName == u"href" || qualifiedName.endsWith(u":href");
}

bool pointsOutside(QStringView reference) {
    const QStringView trimmed = reference.trimmed();
    return !trimmed.isEmpty() && !trimmed.startsWith(u'#') && !trimmed.startsWith(u"data:", Qt::CaseInsensitive);
}

void writeElement(const QXmlStreamReader& reader, QXmlStreamWriter& writer, QStringList& refused) {
    writer.writeStartElement(reader.qualifiedName().toString());
    for (const QXmlStreamAttribute& attribute : reader.attributes()) {
        if (namesReference(attribute.qualifiedName()) && pointsOutside(attribute.value())) {
            refused.append(attribute.value().toString());
            continue;
        }
        writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    }
}

std::string loggedReferences(const QStringList& refused) {
    QStringList named;
    for (qsizetype i = 0; i < std::min(refused.size(), kNamedInLog); ++i)
        named.append(refused[i].left(kLoggedReferenceChars));
    std::string line = std::to_string(refused.size()) + " reference" + (refused.size() == 1 ? "" : "s") + " (" +
                       named.join(QStringLiteral(", ")).toStdString();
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
    SelfContainedSvg result{isCompressed(bytes) ? inflated(bytes) : bytes, {}};
    QByteArray rewritten;
    QXmlStreamWriter writer(&rewritten);
    QXmlStreamReader reader(result.bytes);
    // As Qt's SVG reader reads it: a prefix is part of the name, declared or not.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) break;
        if (reader.isStartElement())
            writeElement(reader, writer, result.refused);
        else if (reader.isStartDocument())
            writer.writeStartDocument();
        else
            writer.writeCurrentToken(reader);
    }
    if (reader.hasError())
        throw ImageDecodeError("the SVG cannot be read (" + reader.errorString().toStdString() + ", line " +
                               std::to_string(reader.lineNumber()) + ")");
    if (!result.refused.isEmpty()) result.bytes = std::move(rewritten);
    return result;
}

QByteArray selfContainedPicture(QByteArray bytes) {
    if (!isSvgPicture(bytes)) return bytes;
    SelfContainedSvg svg = selfContainedSvg(bytes);
    if (!svg.refused.isEmpty())
        logWarning("[image]", "an SVG is drawn without what it names outside itself: " + loggedReferences(svg.refused));
    return std::move(svg.bytes);
}

}  // namespace vd
