#include "services/export/image/export_service.h"

#include "framework/async/worker_pool.h"
#include "engine/color/metadata/document_export_metadata.h"
#include "engine/color/metadata/export_metadata.h"
#include "services/export/image/png_encoder.h"

#include <cmath>
#include <stdexcept>

namespace vd {

ExportMetadata exportMetadataOf(const DocumentMetadata& metadata) {
    ExportMetadata exported;
    exported.exif = exportedExifOf(metadata);
    if (QByteArray xmp = xmpPacketOf(metadata); !xmp.isEmpty()) exported.xmp = std::move(xmp);
    return exported;
}

QByteArray flattenOntoMatte(const QByteArray& rgba, const QColor& color) {
    const int matte[3] = {static_cast<int>(std::lround(color.redF() * 255.0)),
                          static_cast<int>(std::lround(color.greenF() * 255.0)),
                          static_cast<int>(std::lround(color.blueF() * 255.0))};
    QByteArray out = rgba;
    auto* p = reinterpret_cast<uint8_t*>(out.data());
    for (qsizetype i = 0; i + 3 < out.size(); i += 4) {
        const int a = p[i + 3];
        if (a == 255) continue;
        for (int c = 0; c < 3; ++c) p[i + c] = static_cast<uint8_t>((p[i + c] * a + matte[c] * (255 - a)) / 255);
        p[i + 3] = 255;
    }
    return out;
}

QByteArray ExportService::readStraightRgba(const QImage& image) {
    if (image.isNull()) throw std::runtime_error("Failed to read image pixels");
    const QImage straight = image.convertToFormat(QImage::Format_RGBA8888);
    if (straight.isNull()) throw std::runtime_error("Failed to read image pixels");
    const qsizetype rowBytes = qsizetype{straight.width()} * 4;
    QByteArray out(rowBytes * straight.height(), Qt::Uninitialized);
    for (int y = 0; y < straight.height(); ++y)
        std::copy_n(reinterpret_cast<const char*>(straight.constScanLine(y)), rowBytes, out.data() + rowBytes * y);
    return out;
}

Task<QByteArray> ExportService::encode(const QImage& image, ExportMetadata metadata,
                                       std::optional<QColor> opaqueMatte) const {
    QByteArray rgba = readStraightRgba(image);
    Task<QByteArray> encoding =
        encodeRgba(std::move(rgba), image.width(), image.height(), std::move(metadata), opaqueMatte);
    co_return co_await encoding;
}

Task<QByteArray> ExportService::encodeRgba(QByteArray rgba, int width, int height, ExportMetadata metadata,
                                           std::optional<QColor> opaqueMatte) const {
    PngEncodeJob job;
    job.width = width;
    job.height = height;
    job.opaque = opaqueMatte.has_value();
    // Matted on the worker too: a pass over every pixel of a 4k still.
    Task<QByteArray> encoding = WorkerPool::shared().run(
        [job = std::move(job), metadata = std::move(metadata), opaqueMatte](QByteArray pixels) mutable {
            job.rgba = opaqueMatte ? flattenOntoMatte(pixels, *opaqueMatte) : std::move(pixels);
            QByteArray png = encodePng(job);
            // EXIF first, then XMP, each replacing what the encoder may have written.
            if (metadata.exif && !metadata.exif->isEmpty()) png = splicePngExif(png, *metadata.exif);
            if (metadata.xmp && !metadata.xmp->isEmpty()) png = splicePngXmp(png, *metadata.xmp);
            return png;
        },
        std::move(rgba));
    co_return co_await encoding;
}

}  // namespace vd
