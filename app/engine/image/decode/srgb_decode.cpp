#include "engine/image/decode/srgb_decode.h"

#include "engine/image/decode/picture_decode_scale.h"
#include "engine/image/decode/self_contained_svg.h"
#include "core/platform/freed_memory.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/io/outside_file.h"
#include "framework/io/png_structure.h"
#include "framework/threads/mutex.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageIOHandler>
#include <QImageReader>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <variant>

namespace vd {
namespace {

constexpr qsizetype kProfileScanWindow = 262'144;
// A picture of more stored pixels decodes whole before a reader scales it (PNG has no smaller
// decode): such decodes take turns, so several at once never hold gigabytes together.
constexpr std::int64_t kLargeDecodePixels = std::int64_t{1} << 25;

Mutex& largeDecodeTurn() {
    static Mutex turn;
    return turn;
}
// Qt counts its allocation limit in whole MiB; four bytes a pixel.
int allocationLimitMiB(std::int64_t maxPixels) {
    const std::int64_t mib = (std::max<std::int64_t>(maxPixels, 1) * 4 + (1 << 20) - 1) >> 20;
    return static_cast<int>(std::min<std::int64_t>(mib, kMaxDecodePixels * 4 >> 20));
}

bool isRotatedQuarter(QImageIOHandler::Transformations transformation) {
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// The scaled size of the stored (not yet upright) picture for the options, or invalid to keep it.
QSize scaledStoredSize(QSize stored, bool quarterTurn, const DecodeOptions& options) {
    if (!options.targetWidth && !options.targetHeight) return {};
    if (!stored.isValid() || stored.isEmpty()) return {};
    const QSize upright = quarterTurn ? stored.transposed() : stored;
    const double aspect = double(upright.width()) / upright.height();
    int width = options.targetWidth.value_or(0);
    int height = options.targetHeight.value_or(0);
    if (!options.targetHeight) height = static_cast<int>(std::lround(width / aspect));
    if (!options.targetWidth) width = static_cast<int>(std::lround(height * aspect));
    const QSize target(std::clamp(width, 1, upright.width() * 4), std::clamp(height, 1, upright.height() * 4));
    return quarterTurn ? target.transposed() : target;
}

// The options with the drawn scale's smaller size as their target, when it is smaller.
DecodeOptions withDrawnTarget(DecodeOptions options, QSize stored, bool quarterTurn) {
    if (options.targetWidth || options.targetHeight) return options;
    const QSize upright = quarterTurn ? stored.transposed() : stored;
    const QSize reduced = pictureDecodeSize(upright, options.drawnScale);
    if (reduced == upright) return options;
    options.targetWidth = reduced.width();
    options.targetHeight = reduced.height();
    return options;
}

// A large picture that decodes whole before it is scaled frees that whole copy at once, a burst
// the allocator would otherwise keep as the program's resident size.
QImage readFrame(QImageReader& reader, QSize stored) {
    if (std::int64_t{stored.width()} * stored.height() < kLargeDecodePixels) return reader.read();
    const MutexLock turn(largeDecodeTurn());
    QImage frame = reader.read();
    releaseFreedMemory();
    return frame;
}

void checkPixelCount(QSize size, std::int64_t maxPixels) {
    if (!size.isValid()) return;
    if (std::int64_t{size.width()} * std::int64_t{size.height()} > std::min(maxPixels, kMaxDecodePixels))
        throw ImageDecodeError("the picture is too large (" + std::to_string(size.width()) + " x " +
                               std::to_string(size.height()) + " pixels)");
}

bool matchesAt(const char* data, qsizetype at, qsizetype end, std::string_view marker) {
    return at + static_cast<qsizetype>(marker.size()) <= end &&
           std::memcmp(data + at, marker.data(), marker.size()) == 0;
}

// The stored picture turned upright as its EXIF orientation says. Done here rather than by the
// reader, whose own turn drops the picture's colour space before it can be converted.
QImage upright(QImage image, QImageIOHandler::Transformations transformation) {
    if (transformation == QImageIOHandler::TransformationNone) return image;
    if (transformation == QImageIOHandler::TransformationRotate270) return image.transformed(QTransform().rotate(270));
    image = image.mirrored(transformation.testFlag(QImageIOHandler::TransformationMirror),
                           transformation.testFlag(QImageIOHandler::TransformationFlip));
    return isRotatedQuarter(transformation) ? image.transformed(QTransform().rotate(90)) : image;
}

// What a picture's header states: its stored size and whether it is turned a quarter.
struct HeaderFacts {
    QSize stored{};
    bool quarterTurn = false;

    QSize upright() const { return quarterTurn ? stored.transposed() : stored; }
};

HeaderFacts readerFacts(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    const QSize stored = reader.size();
    return {stored, isRotatedQuarter(reader.transformation())};
}

// An SVG's size comes from its root element when that states it, so the document is read through
// (its references and drawing cost checked) but not parsed into shapes, let alone drawn, to learn
// it; else from the whole document, made self-contained. None for an SVG that cannot be read or
// costs too much: the decode that follows says why.
HeaderFacts headerOf(const QByteArray& bytes) {
    if (!isSvgPicture(bytes)) return readerFacts(bytes);
    try {
        const QByteArray document = selfContainedSvg(bytes).bytes;
        const QSize root = readerFacts(svgRootDocument(document)).stored;
        if (root.isValid() && !root.isEmpty()) return {root, false};
        return readerFacts(document);
    } catch (const ImageDecodeError&) {
        return {};
    }
}

}  // namespace

bool mayCarryColorProfile(const QByteArray& bytes) {
    const qsizetype end = std::min(bytes.size(), kProfileScanWindow);
    const char* data = bytes.constData();
    for (qsizetype i = 0; i < end; ++i) {
        const char c = data[i];
        if (c != 'I' && c != 'i' && c != 'c') continue;
        if (matchesAt(data, i, end, "ICC_PROF")) return true;
        for (std::string_view marker : {"iCCP", "cHRM", "colr", "ICCP"})
            if (matchesAt(data, i, end, marker)) return true;
    }
    if (end < 4) return false;
    const auto byte = [&](int at) { return static_cast<unsigned char>(data[at]); };
    if (byte(0) == 0x49 && byte(1) == 0x49 && byte(2) == 0x2A) return true;
    return byte(0) == 0x4D && byte(1) == 0x4D && byte(3) == 0x2A;
}

QImage normalizeToSrgb(QImage image) {
    const QColorSpace space = image.colorSpace();
    if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb)) return image;
    // Colour conversion works on true-colour pixels only.
    if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
        image.format() == QImage::Format_MonoLSB)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    return image;
}

QSize decodedSizeOf(const QByteArray& bytes) {
    return headerOf(bytes).upright();
}

QSize decodedSizeOfFile(const QString& path) {
    OutsideFileOpen opened = openOutsideFile(path.toStdString(), kMaxPictureFileBytes);
    auto* file = std::get_if<OutsideFile>(&opened);
    if (!file) return {};
    QFile device;
    if (!device.open(file->fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return {};
    // An SVG's size is only known once the whole document is read, and it may name other files.
    if (isSvgPicture(device)) {
        try {
            const std::string bytes = file->readAll();
            return decodedSizeOf(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        } catch (const std::exception&) {
            return {};
        }
    }
    QImageReader reader(&device);
    const QSize stored = reader.size();
    return isRotatedQuarter(reader.transformation()) ? stored.transposed() : stored;
}

void boundImageReader(QImageReader& reader, std::int64_t maxPixels) {
    reader.setAllocationLimit(allocationLimitMiB(maxPixels));
    reader.setAutoTransform(false);
    checkPixelCount(reader.size(), maxPixels);
}

QSize storedPictureSize(const QByteArray& bytes) {
    return headerOf(bytes).stored;
}

void checkStructure(const QByteArray& bytes) {
    if (!pngChunksFit(bytes)) throw ImageDecodeError("the PNG claims chunks longer than its bytes");
}

QImage decodeImageSrgbSync(const QByteArray& bytes, const DecodeOptions& options) {
    if (bytes.isEmpty()) throw ImageDecodeError("the picture is empty");
    checkStructure(bytes);
    QBuffer buffer;
    buffer.setData(selfContainedPicture(bytes));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The header alone says how large the pixels will be; nothing is allocated before this.
    boundImageReader(reader, options.maxPixels);
    const QSize stored = reader.size();
    const QImageIOHandler::Transformations transformation = reader.transformation();
    const bool quarterTurn = isRotatedQuarter(transformation);
    if (const QSize scaled = scaledStoredSize(stored, quarterTurn, withDrawnTarget(options, stored, quarterTurn));
        scaled.isValid()) {
        checkPixelCount(scaled, options.maxPixels);
        reader.setScaledSize(scaled);
    }
    QImage image = readFrame(reader, stored);
    if (image.isNull()) throw ImageDecodeError(reader.errorString().toStdString());
    if (options.convertToSrgb && mayCarryColorProfile(bytes)) image = normalizeToSrgb(std::move(image));
    image = upright(std::move(image), transformation);
    if (options.canvasFormat && image.format() != QImage::Format_RGBA8888_Premultiplied)
        image = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    return image;
}

Task<ImagePtr> decodeImageSrgb(QByteArray bytes, DecodeOptions options) {
    const Executor onWorker = workerPoolExecutor();
    OffThreadAwaiter<ImagePtr> decoding(onWorker, [bytes = std::move(bytes), options] {
        return std::make_shared<const QImage>(decodeImageSrgbSync(bytes, options));
    });
    co_return co_await decoding;
}

QByteArray readPictureFile(const QString& path) {
    OutsideFileOpen opened = openOutsideFile(path.toStdString(), kMaxPictureFileBytes);
    if (const auto* refusal = std::get_if<OutsideFileRefusal>(&opened)) throw ImageDecodeError(refusal->text);
    try {
        const std::string bytes = std::get<OutsideFile>(opened).readAll();
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } catch (const std::exception& error) {
        throw ImageDecodeError(path.toStdString() + ": " + error.what());
    }
}

QImage decodeImageFileSrgbSync(const QString& path, const DecodeOptions& options) {
    const QByteArray bytes = readPictureFile(path);
    try {
        return decodeImageSrgbSync(bytes, options);
    } catch (const ImageDecodeError& error) {
        throw ImageDecodeError(path.toStdString() + ": " + error.what());
    }
}

}  // namespace vd
