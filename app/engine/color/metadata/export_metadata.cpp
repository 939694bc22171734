/*
 * Inserts EXIF and XMP blocks into finished JPEG and PNG bytes without re-encoding the picture.
 * For JPEG, the leading run of APP0 and APP1 segments is split up and rebuilt around the new
 * segment. For PNG, chunks are copied up to the first IDAT, leaving out those being replaced, and
 * the new chunk goes in just before it. When a block is too large for one JPEG segment or the
 * container cannot be followed, the input is returned unchanged.
 */
#include "engine/color/metadata/export_metadata.h"

#include "framework/logging/log.h"

#include <zlib.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {
namespace {

// The namespace identifier that marks XMP in a JPEG APP1 segment (28 characters).
constexpr char kXmpNamespace[] = "http://ns.adobe.com/xap/1.0/";
// sizeof counts the closing NUL, which is taken off here; spliceJpegXmp adds it back as the
// separator.
constexpr qsizetype kXmpNamespaceLength = sizeof kXmpNamespace - 1;
constexpr char kXmpKeyword[] = "XML:com.adobe.xmp";
constexpr qsizetype kXmpKeywordLength = sizeof kXmpKeyword - 1;
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

uint8_t byteAt(const QByteArray& bytes, qsizetype i) {
    // The cast stops bytes from 0x80 up from becoming negative where char is signed, which would
    // spoil the comparisons and shifts.
    return static_cast<uint8_t>(bytes[i]);
}

uint32_t readBe32(const QByteArray& bytes, qsizetype i) {
    return uint32_t{byteAt(bytes, i)} << 24 | uint32_t{byteAt(bytes, i + 1)} << 16 |
           uint32_t{byteAt(bytes, i + 2)} << 8 | byteAt(bytes, i + 3);
}

QByteArray be32(uint32_t value) {
    QByteArray out(4, '\0');
    for (int k = 0; k < 4; ++k) out[k] = static_cast<char>(value >> (24 - 8 * k));
    return out;
}

QByteArray be16(uint16_t value) {
    QByteArray out(2, '\0');
    out[0] = static_cast<char>(value >> 8);
    out[1] = static_cast<char>(value & 0xFF);
    return out;
}

// Each segment is kept whole, with its marker and length, so it can be appended again as it
// stands. end is the offset just past the last one, where the untouched rest of the file begins.
struct AppRun {
    qsizetype end = 0;
    std::vector<QByteArray> segments;
};

// The APP0 and APP1 segments that follow SOI without interruption.
std::optional<AppRun> leadingAppRun(const QByteArray& jpeg) {
    if (jpeg.size() < 4 || byteAt(jpeg, 0) != 0xFF || byteAt(jpeg, 1) != 0xD8) return std::nullopt;
    AppRun run{2, {}};
    // Four bytes are needed for a marker and its length field.
    while (jpeg.size() - run.end >= 4) {
        const uint8_t code = byteAt(jpeg, run.end + 1);
        if (byteAt(jpeg, run.end) != 0xFF || (code != 0xE0 && code != 0xE1)) break;
        // The length counts its own two bytes but not the marker. A segment at 2 with length 16
        // therefore ends at 2 + 2 + 16 = 20, and a length below 2 is malformed.
        const qsizetype length = qsizetype{byteAt(jpeg, run.end + 2)} << 8 | byteAt(jpeg, run.end + 3);
        if (length < 2) return std::nullopt;
        const qsizetype end = run.end + 2 + length;
        if (end > jpeg.size()) return std::nullopt;
        run.segments.push_back(jpeg.mid(run.end, end - run.end));
        run.end = end;
    }
    return run;
}

bool isApp(const QByteArray& segment, uint8_t code) {
    return byteAt(segment, 1) == code;
}

bool isXmpApp1(const QByteArray& segment) {
    // Four bytes of marker and length and 28 of namespace put the separating NUL at index 32, so
    // the size test also guards that read.
    return isApp(segment, 0xE1) && segment.size() > 32 &&
           segment.mid(4, kXmpNamespaceLength) == QByteArray(kXmpNamespace, kXmpNamespaceLength) && segment[32] == '\0';
}

bool isExifApp1(const QByteArray& segment) {
    // The identifier is "Exif" and two NULs after the four header bytes, which makes 10 bytes the
    // least a match can have.
    return isApp(segment, 0xE1) && segment.size() >= 10 && segment.mid(4, 4) == "Exif" && segment[8] == '\0' &&
           segment[9] == '\0';
}

QByteArray app1(const QByteArray& payload) {
    // The length field has 16 bits and includes itself, so the payload may hold at most 65533
    // bytes. A larger size would be cut by the cast, which is why the callers test their limits
    // first.
    return QByteArray("\xFF\xE1", 2) + be16(static_cast<uint16_t>(payload.size() + 2)) + payload;
}

bool isXmpItxt(const QByteArray& type, const QByteArray& data) {
    return type == "iTXt" && data.size() > kXmpKeywordLength && data.startsWith(kXmpKeyword) &&
           data[kXmpKeywordLength] == '\0';
}

using ReplacesChunk = std::function<bool(const QByteArray& type, const QByteArray& data)>;

QByteArray splicePngChunk(const QByteArray& png, const QByteArray& type, const QByteArray& data,
                          const ReplacesChunk& replaces) {
    const QByteArray signature(kPngSignature, 8);
    if (png.size() < 8 || !png.startsWith(signature)) return png;
    QByteArray out = signature;
    qsizetype at = 8;
    while (png.size() - at >= 12) {
        // The stored length covers the data alone; length field, type and CRC add 12, so 13 bytes
        // of data make a chunk of 25. The 64-bit sum cannot overflow for any stored length.
        const int64_t length = readBe32(png, at);
        const int64_t end = int64_t{at} + 12 + length;
        if (end > png.size()) return png;
        const QByteArray chunkType = png.mid(at + 4, 4);
        if (chunkType == "IDAT") {
            const QByteArray typed = type + data;
            // The CRC of a PNG chunk covers its type and data but not its length, so those two are
            // joined first.
            const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(typed.constData()),
                                    static_cast<uInt>(typed.size()));
            out += be32(static_cast<uint32_t>(data.size())) + typed + be32(static_cast<uint32_t>(crc));
            return out + png.mid(at);
        }
        // An end chunk before any IDAT means there is no place to insert, and the input is
        // returned instead of the partial copy.
        if (chunkType == "IEND") return png;
        if (!replaces(chunkType, png.mid(at + 8, static_cast<qsizetype>(length))))
            out += png.mid(at, static_cast<qsizetype>(end - at));
        at = static_cast<qsizetype>(end);
    }
    return png;
}

}  // namespace

QByteArray spliceJpegExif(const QByteArray& jpeg, const QByteArray& exif) {
    if (exif.size() > kMaxJpegExifBytes) {
        logDebug("ExportMetadata", "EXIF block of " + std::to_string(exif.size()) +
                                       " bytes exceeds one APP1 segment - not written");
        return jpeg;
    }
    const std::optional<AppRun> run = leadingAppRun(jpeg);
    if (!run) return jpeg;
    QByteArray out = jpeg.left(2);
    // APP0 segments go first because a JFIF header is expected directly after SOI. The new EXIF
    // segment follows, then the other APP1 segments, with any earlier EXIF dropped.
    for (const QByteArray& segment : run->segments)
        if (isApp(segment, 0xE0)) out += segment;
    out += app1(QByteArray("Exif\0\0", 6) + exif);
    for (const QByteArray& segment : run->segments)
        if (isApp(segment, 0xE1) && !isExifApp1(segment)) out += segment;
    return out + jpeg.mid(run->end);
}

QByteArray spliceJpegXmp(const QByteArray& jpeg, const QByteArray& xmp) {
    if (xmp.size() > kMaxJpegXmpBytes) {
        logDebug("ExportMetadata", "XMP packet of " + std::to_string(xmp.size()) +
                                       " bytes exceeds one APP1 segment - not written");
        return jpeg;
    }
    const std::optional<AppRun> run = leadingAppRun(jpeg);
    if (!run) return jpeg;
    QByteArray out = jpeg.left(2);
    for (const QByteArray& segment : run->segments)
        if (!isXmpApp1(segment)) out += segment;
    // XMP goes behind the kept segments, and spliceJpegExif puts EXIF ahead of other APP1
    // segments, so the two can be called in either order and EXIF still comes first. The extra
    // byte is the namespace's closing NUL.
    out += app1(QByteArray(kXmpNamespace, kXmpNamespaceLength + 1) + xmp);
    return out + jpeg.mid(run->end);
}

QByteArray splicePngExif(const QByteArray& png, const QByteArray& exif) {
    return splicePngChunk(png, "eXIf", exif, [](const QByteArray& type, const QByteArray&) { return type == "eXIf"; });
}

QByteArray splicePngXmp(const QByteArray& png, const QByteArray& xmp) {
    // The five NULs are the keyword's end, a compression flag of 0 for plain text, the compression
    // method, and the ends of an empty language tag and an empty translated keyword.
    const QByteArray data = QByteArray(kXmpKeyword, kXmpKeywordLength) + QByteArray(5, '\0') + xmp;
    return splicePngChunk(png, "iTXt", data, isXmpItxt);
}

}  // namespace vd
