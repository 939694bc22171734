#include "layers/mask/mask_codec.h"

#include "framework/io/png_structure.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace vd {

QByteArray MaskCodec::encodePng(const LayerMask& mask) {
    QImage image(mask.width(), mask.height(), QImage::Format_Grayscale8);
    const auto* plane = reinterpret_cast<const uchar*>(mask.alpha().constData());
    for (int y = 0; y < mask.height(); ++y)
        std::copy_n(plane + static_cast<qsizetype>(y) * mask.width(), mask.width(), image.scanLine(y));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

MaskPlane MaskCodec::decodePng(const QByteArray& bytes) {
    if (!pngChunksFit(bytes)) throw MaskFormatError();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    // The decoder's own cap follows the pixel cap (four bytes a pixel, in MiB), so a header that
    // lies about the size still cannot make it allocate more.
    reader.setAllocationLimit(static_cast<int>((kMaxPixels * 4 + (1 << 20) - 1) >> 20));
    const QSize size = reader.size();
    if (!size.isValid() || static_cast<int64_t>(size.width()) * size.height() > kMaxPixels) throw MaskFormatError();
    QImage image;
    if (!reader.read(&image) || image.isNull()) throw MaskFormatError();
    MaskPlane plane{QByteArray(static_cast<qsizetype>(image.width()) * image.height(), Qt::Uninitialized),
                    image.width(), image.height()};
    auto* out = reinterpret_cast<uchar*>(plane.alpha.data());
    // A grey picture is the plane already; no copy of it four bytes a pixel is made.
    if (image.format() == QImage::Format_Grayscale8) {
        for (int y = 0; y < image.height(); ++y, out += image.width())
            std::copy_n(image.constScanLine(y), image.width(), out);
        return plane;
    }
    // Unpremultiplied, so the first channel is the stored red level whatever the alpha.
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) *out++ = static_cast<uchar>(qRed(row[x]));
    }
    return plane;
}

}  // namespace vd
