#include "runner/services/image_encoder.h"

#include "runner/services/channel_answer.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_table.h"
#include "framework/channels/probe_answer.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageWriter>
#include <QMimeDatabase>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace vd {

namespace {

// Beyond this the pixel count and byte counts leave the ranges QImage works in.
constexpr int64_t kMaxSide = 32768;

QByteArray writerFormatFor(const std::string& type) {
    const QByteArray wanted = QByteArray::fromStdString(type);
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        if (format == wanted) return format;
    }
    const QMimeType mime = QMimeDatabase().mimeTypeForName(QString::fromStdString(type));
    if (!mime.isValid()) return {};
    for (const QByteArray& format : QImageWriter::imageFormatsForMimeType(mime.name().toLatin1())) return format;
    return {};
}

}  // namespace

EncodableList ImageEncoder::writableTypes() {
    EncodableList types;
    for (const QByteArray& mime : QImageWriter::supportedMimeTypes()) types.emplace_back(mime.toStdString());
    return types;
}

EncodableBytes ImageEncoder::encode(const EncodableBytes& rgba, int64_t width, int64_t height, const std::string& type,
                                    double quality, bool lossless) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
        rgba.size() / 4 / static_cast<uint64_t>(width) < static_cast<uint64_t>(height))
        throw std::runtime_error("Invalid pixel buffer for image encoding.");
    const QByteArray format = writerFormatFor(type);
    if (format.isEmpty()) throw std::runtime_error("This system can't encode " + type + ".");
    QImage image(rgba.data(), static_cast<int>(width), static_cast<int>(height), static_cast<qsizetype>(width) * 4,
                 QImage::Format_RGBA8888);
    if (image.isNull()) throw std::runtime_error("Failed to build an image from the pixel buffer.");
    image.setColorSpace(QColorSpace::SRgb);
    const double limited = lossless || std::isnan(quality) ? 1.0 : std::clamp(quality, 0.0, 1.0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(static_cast<int>(std::lround(limited * 100)));
    if (!writer.write(image)) throw std::runtime_error("Failed to finalize the encoded image.");
    return EncodableBytes(bytes.begin(), bytes.end());
}

ImageEncoder::ImageEncoder(BinaryMessenger& messenger) {
    MethodChannel(messenger, channels::kImageEncoder)
        .setMethodCallHandler(methodTable({
            {"probe", [](const EncodableValue&, const MethodResult& result) { result.success(probeAvailable()); }},
            {"writableTypes",
             [](const EncodableValue&, const MethodResult& result) { result.success(writableTypes()); }},
            {"encode",
             [this](const EncodableValue& arguments, const MethodResult& result) {
                 const MethodArguments args(arguments);
                 const EncodableBytes* rgba = args.getBytes("rgba");
                 const std::optional<int64_t> width = args.getInt("width");
                 const std::optional<int64_t> height = args.getInt("height");
                 const std::string* type = args.getString("uti");
                 if (!rgba || !width || !height || !type) {
                     result.error("INVALID_ARGS", "encode requires { rgba, width, height, uti, quality, lossless }");
                     return;
                 }
                 answerFromQueue(
                     _queue, this, result,
                     [rgba = *rgba, w = *width, h = *height, type = *type,
                      quality = args.getDouble("quality").value_or(0.9),
                      lossless = args.getBool("lossless").value_or(false)] {
                         return ChannelAnswer::success(encode(rgba, w, h, type, quality, lossless));
                     },
                     "ENCODE_FAILED");
             }},
        }));
}

ImageEncoder::~ImageEncoder() = default;

}  // namespace vd
