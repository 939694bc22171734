#include "services/video/video_export_service.h"

#include <exception>
#include <stdexcept>

namespace vd {

int evenVideoSide(int side) {
    return side <= 2 ? 2 : side & ~1;
}

QImage VideoExportService::imageFromRgba(const QByteArray& rgba, int width, int height) {
    if (width < 1 || height < 1 || rgba.size() < qsizetype{width} * height * 4) return {};
    return QImage(reinterpret_cast<const uchar*>(rgba.constData()), width, height, qsizetype{width} * 4,
                  QImage::Format_RGBA8888)
        .copy();
}

Task<std::optional<std::string>> VideoExportService::exportMp4Rgba(VideoExportRequest request) {
    request.width = evenVideoSide(request.width);
    request.height = evenVideoSide(request.height);
    const int width = request.width;
    const int height = request.height;
    const qsizetype expected = qsizetype{width} * height * 4;
    request.frame = [inner = std::move(request.frame), width, height, expected](int index) -> Task<QByteArray> {
        Task<QByteArray> making = inner(index);
        QByteArray rgba = co_await making;
        if (rgba.size() != expected) {
            std::string message = "Frame ";
            message.append(std::to_string(index)).append(" has ").append(std::to_string(rgba.size()));
            message.append(" bytes, expected ").append(std::to_string(expected)).append(" (");
            message.append(std::to_string(width)).append("\u00D7").append(std::to_string(height)).append(" RGBA).");
            throw std::logic_error(message);
        }
        co_return rgba;
    };
    Task<std::optional<std::string>> encoding = encode(std::move(request));
    co_return co_await encoding;
}

Task<std::optional<std::string>> VideoExportService::encode(VideoExportRequest request) {
    // A failed begin leaves no session: nothing to cancel.
    Task<void> beginning = _encoder.beginSession(request.outputPath, request.width, request.height, request.fps);
    co_await beginning;
    std::exception_ptr failure;
    try {
        Task<std::optional<std::string>> appending = appendAll(request);
        co_return co_await appending;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        Task<void> cancelling = _encoder.cancel();
        co_await cancelling;
    } catch (const VideoEncoderException&) {
        // The first failure is the one worth reporting.
    }
    std::rethrow_exception(failure);
}

Task<std::optional<std::string>> VideoExportService::appendAll(const VideoExportRequest& request) {
    const auto cancelled = [&request] { return request.cancelToken && request.cancelToken->isCancelled(); };
    for (int i = 0; i < request.frameCount; ++i) {
        if (cancelled()) {
            Task<void> cancelling = _encoder.cancel();
            co_await cancelling;
            co_return std::nullopt;
        }
        Task<QByteArray> making = request.frame(i);
        QByteArray rgba = co_await making;
        if (cancelled()) {
            Task<void> cancelling = _encoder.cancel();
            co_await cancelling;
            co_return std::nullopt;
        }
        Task<void> appending = _encoder.appendFrame(std::move(rgba), i);
        co_await appending;
        if (request.onProgress) request.onProgress(i + 1, request.frameCount);
    }
    if (request.onFinishing) request.onFinishing();
    Task<std::string> finishing = _encoder.finish();
    std::string path = co_await finishing;
    co_return path;
}

}  // namespace vd
