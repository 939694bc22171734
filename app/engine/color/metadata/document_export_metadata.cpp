/*
 * Builds the two metadata blocks an exported picture can carry: an XMP packet written from the
 * descriptive fields, and the kept EXIF block, with its location removed on request. The EXIF path
 * works on a private copy of the TIFF structure, checks each range before touching it, blanks the
 * GPS directory and then closes the gap its pointer leaves. The block keeps its length throughout,
 * so the offsets stored in it still point to the right places. A structure that fails a check
 * gives no block at all.
 */
#include "engine/color/metadata/document_export_metadata.h"

#include <QString>
#include <QXmlStreamWriter>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace vd {
namespace {

constexpr uint16_t kGpsPointerTag = 0x8825;
// A TIFF directory entry is a tag (2 bytes), a type (2), a value count (4) and the value or its
// offset (4).
constexpr size_t kEntryBytes = 12;

// Drops what XML 1.0 cannot hold: control characters other than tab, line feed and carriage
// return, and the two non-characters U+FFFE and U+FFFF.
QString xmlSafe(const std::string& text) {
    QString safe;
    // The test runs over UTF-16 units. Surrogates pass it, so characters beyond U+FFFF come
    // through whole.
    for (const QChar c : QString::fromStdString(text)) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF) continue;
        safe.append(c);
    }
    return safe;
}

void writeLanguageAlternative(QXmlStreamWriter& xml, const QString& element, const std::string& text) {
    // An empty field writes no element at all. Otherwise the text becomes the single x-default
    // entry of a language alternative, the form XMP uses for titles, rights and descriptions.
    if (text.empty()) return;
    xml.writeStartElement(element);
    xml.writeStartElement(QStringLiteral("rdf:Alt"));
    xml.writeStartElement(QStringLiteral("rdf:li"));
    xml.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("x-default"));
    xml.writeCharacters(xmlSafe(text));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}

// kind names the RDF container: rdf:Seq where order matters, as for creators, and rdf:Bag where it
// does not, as for keywords.
void writeList(QXmlStreamWriter& xml, const QString& element, const QString& kind,
               const std::vector<std::string>& items) {
    if (items.empty()) return;
    xml.writeStartElement(element);
    xml.writeStartElement(kind);
    for (const std::string& item : items) xml.writeTextElement(QStringLiteral("rdf:li"), xmlSafe(item));
    xml.writeEndElement();
    xml.writeEndElement();
}

// Bounds-checked reads and writes of a TIFF structure in its own byte order.
class TiffBytes {
  public:
    explicit TiffBytes(QByteArray bytes) : _bytes(std::move(bytes)) {
        // The length is passed explicitly because the marks contain a NUL byte, at which a plain C
        // string would end.
        _little = _bytes.startsWith(QByteArray("II*\0", 4));
        _valid = _little || _bytes.startsWith(QByteArray("MM\0*", 4));
    }

    bool valid() const { return _valid; }
    // The length is compared with what remains after offset, since offset + length could wrap. The
    // first test keeps the subtraction from going below zero.
    bool fits(uint64_t offset, uint64_t length) const { return offset <= size() && length <= size() - offset; }
    uint64_t size() const { return uint64_t(_bytes.size()); }

    // Callers must have checked the range with fits, and width may be at most 4. The most
    // significant byte is taken first in either order, so the little-endian bytes 25 88 and the
    // big-endian bytes 88 25 both give 0x8825.
    uint32_t read(uint64_t offset, int width) const {
        uint32_t value = 0;
        for (int i = 0; i < width; ++i) {
            const auto byte = uint8_t(_bytes[qsizetype(offset) + (_little ? width - 1 - i : i)]);
            value = (value << 8) | byte;
        }
        return value;
    }
    void write(uint64_t offset, int width, uint32_t value) {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (_little ? i : width - 1 - i);
            _bytes[qsizetype(offset) + i] = char((value >> shift) & 0xFF);
        }
    }
    // Writing through data() detaches the Qt byte array from any copy that shares its storage, so
    // the caller's block does not change.
    void zero(uint64_t offset, uint64_t length) { std::memset(_bytes.data() + offset, 0, size_t(length)); }
    void move(uint64_t to, uint64_t from, uint64_t length) {
        std::memmove(_bytes.data() + to, _bytes.constData() + from, size_t(length));
    }
    const QByteArray& bytes() const { return _bytes; }

  private:
    QByteArray _bytes;
    bool _little = false;
    bool _valid = false;
};

// Bytes per value of each TIFF field type (1 to 12); 0 for a type this reader does not know.
uint64_t typeBytes(uint32_t type) {
    static constexpr uint64_t kBytes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
    return type < std::size(kBytes) ? kBytes[type] : 0;
}

// Zeros the directory at offset and every value it keeps outside its entries; false when any of
// it lies outside the block or has a type of unknown size.
bool blankDirectory(TiffBytes& tiff, uint64_t offset) {
    if (!tiff.fits(offset, 2)) return false;
    const uint64_t count = tiff.read(offset, 2);
    // The entry count, the entries and the offset of the next directory: three entries take 2 + 36
    // + 4 = 42 bytes.
    const uint64_t length = 2 + count * kEntryBytes + 4;
    if (!tiff.fits(offset, length)) return false;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t entry = offset + 2 + i * kEntryBytes;
        const uint64_t per = typeBytes(tiff.read(entry + 2, 2));
        if (per == 0) return false;
        // A type takes at most 8 bytes and the count is below 2^32, so the 64-bit product cannot
        // overflow.
        const uint64_t valueBytes = per * tiff.read(entry + 4, 4);
        // Values of up to four bytes sit inside the entry and are cleared with the directory
        // below. Three values of 8 bytes make 24, so they lie elsewhere and the entry holds their
        // offset.
        if (valueBytes <= 4) continue;
        const uint64_t at = tiff.read(entry + 8, 4);
        if (!tiff.fits(at, valueBytes)) return false;
        tiff.zero(at, valueBytes);
    }
    // The directory goes last, because the loop still needs its entries to find the outside
    // values.
    tiff.zero(offset, length);
    return true;
}

}  // namespace

QByteArray xmpPacketOf(const DocumentMetadata& metadata) {
    // This test must cover each field written below; a field left out of it would be lost whenever
    // it is the only one set.
    if (metadata.title.empty() && metadata.author.empty() && metadata.copyright.empty() &&
        metadata.description.empty() && metadata.keywords.empty() && metadata.rating == 0)
        return {};
    QByteArray packet;
    QXmlStreamWriter xml(&packet);
    xml.setAutoFormatting(true);
    xml.writeProcessingInstruction(QStringLiteral("xpacket"),
                                   QStringLiteral("begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\""));
    xml.writeStartElement(QStringLiteral("x:xmpmeta"));
    xml.writeAttribute(QStringLiteral("xmlns:x"), QStringLiteral("adobe:ns:meta/"));
    xml.writeStartElement(QStringLiteral("rdf:RDF"));
    xml.writeAttribute(QStringLiteral("xmlns:rdf"), QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#"));
    xml.writeStartElement(QStringLiteral("rdf:Description"));
    xml.writeAttribute(QStringLiteral("rdf:about"), QString());
    xml.writeAttribute(QStringLiteral("xmlns:dc"), QStringLiteral("http://purl.org/dc/elements/1.1/"));
    xml.writeAttribute(QStringLiteral("xmlns:xmp"), QStringLiteral("http://ns.adobe.com/xap/1.0/"));
    writeLanguageAlternative(xml, QStringLiteral("dc:title"), metadata.title);
    if (!metadata.author.empty())
        writeList(xml, QStringLiteral("dc:creator"), QStringLiteral("rdf:Seq"), {metadata.author});
    writeLanguageAlternative(xml, QStringLiteral("dc:rights"), metadata.copyright);
    writeLanguageAlternative(xml, QStringLiteral("dc:description"), metadata.description);
    writeList(xml, QStringLiteral("dc:subject"), QStringLiteral("rdf:Bag"), metadata.keywords);
    // Zero stands for no rating, matching the test at the top.
    if (metadata.rating != 0) xml.writeTextElement(QStringLiteral("xmp:Rating"), QString::number(metadata.rating));
    // Closes rdf:Description, rdf:RDF and x:xmpmeta in turn, so that the closing instruction
    // stands outside the root element.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeProcessingInstruction(QStringLiteral("xpacket"), QStringLiteral("end=\"w\""));
    return packet;
}

std::optional<QByteArray> exifWithoutLocation(const QByteArray& exif) {
    TiffBytes tiff(exif);
    // Bytes 4 to 7 hold the offset of the first directory.
    if (!tiff.valid() || !tiff.fits(4, 4)) return std::nullopt;
    const uint64_t first = tiff.read(4, 4);
    if (!tiff.fits(first, 2)) return std::nullopt;
    const uint64_t count = tiff.read(first, 2);
    const uint64_t entries = first + 2;
    if (!tiff.fits(entries, count * kEntryBytes + 4)) return std::nullopt;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t entry = entries + i * kEntryBytes;
        if (tiff.read(entry, 2) != kGpsPointerTag) continue;
        // The directory is blanked while the entry still holds its offset, as the move below
        // overwrites it. On failure the half-changed copy is dropped and the caller gets none.
        if (!blankDirectory(tiff, tiff.read(entry + 8, 4))) return std::nullopt;
        // The later entries and the next-directory offset move up over the pointer's entry.
        const uint64_t end = entries + count * kEntryBytes + 4;
        // With three entries starting at 10, end is 50. Removing the second, at 22, moves the 16
        // bytes from 34 (the third entry and the next-directory offset) to 22, and bytes 38 to 49
        // are then cleared.
        tiff.move(entry, entry + kEntryBytes, end - entry - kEntryBytes);
        tiff.zero(end - kEntryBytes, kEntryBytes);
        // The lowered count makes a reader look for the next-directory offset at its new place, 12
        // bytes earlier.
        tiff.write(first, 2, uint32_t(count - 1));
        return tiff.bytes();
    }
    return exif;
}

std::optional<QByteArray> exportedExifOf(const DocumentMetadata& metadata) {
    if (!metadata.exifBlob || metadata.exifBlob->isEmpty()) return std::nullopt;
    // Without the request the block goes out as it is, with no check of its structure. With it, a
    // block that cannot be parsed is left out of the export instead of being passed on with its
    // location.
    if (!metadata.stripLocation) return metadata.exifBlob;
    return exifWithoutLocation(*metadata.exifBlob);
}

}  // namespace vd
