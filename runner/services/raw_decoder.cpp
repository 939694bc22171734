#include "runner/services/raw_decoder.h"

#include "runner/services/raw_color_steps.h"

#include "framework/async/worker_pool.h"
#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_channel.h"
#include "framework/channels/probe_answer.h"

#include <QBuffer>
#include <QImage>
#include <QUuid>

#include <libraw/libraw.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace vd {

namespace {

const char* const kBadArgs = "Invalid arguments for RAW develop.";
const char* const kDecodeFailed = "This RAW file could not be read.";
const char* const kRenderFailed = "Failed to develop the RAW image.";
const char* const kNoSession = "RAW develop session expired.";
const char* const kUndecodable =
    "This RAW file decoded to an empty image \u2014 the system's RAW support does not cover this camera's file "
    "variant.";

// RAW files are tens of megabytes; far larger inputs are refused before LibRaw reads them.
constexpr uintmax_t kMaxFileBytes = uintmax_t{1} << 30;
constexpr unsigned kMaxRawMemoryMb = 2048;
constexpr uint64_t kMaxPictureBytes = uint64_t{1} << 31;

const std::string& requiredText(const EncodableValue& arguments, const char* key) {
    const std::string* text = MethodArguments(arguments).getString(key);
    if (!text) throw RawError(kBadArgs);
    return *text;
}

struct ImageDeleter {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};

}  // namespace

struct RawDecoder::Session {
    std::mutex lock;  // one develop at a time: a call's parameters never reach another's render
    LibRaw raw;
    CameraMatrix camera = srgbCameraMatrix();
    WhiteBalance asShot;
    int fullWidth = 0;
    int fullHeight = 0;
};

struct RawDecoder::Picture {
    EncodableBytes rgba;
    int width = 0;
    int height = 0;
};

std::mutex RawDecoder::_lock;
std::map<std::string, std::shared_ptr<RawDecoder::Session>> RawDecoder::_sessions;

void RawDecoder::registerChannel(BinaryMessenger& messenger) {
    MethodChannel(messenger, channels::kRawDecoder)
        .setMethodCallHandler([](const MethodCall& call, const MethodResult& result) {
            WorkerPool::shared().post([call, result] {
                try {
                    const EncodableValue answer = handle(call.method, call.arguments);
                    if (call.method == "probe" || call.method == "open" || call.method == "preview" ||
                        call.method == "bake" || call.method == "close" || call.method == "developDefault")
                        result.success(answer);
                    else
                        result.notImplemented();
                } catch (const RawError& error) {
                    result.error("RAW_FAILED", error.what());
                } catch (const std::exception&) {
                    result.error("RAW_FAILED", kRenderFailed);
                }
            });
        });
}

EncodableValue RawDecoder::handle(const std::string& method, const EncodableValue& arguments) {
    if (method == "probe") return probeAvailable();
    if (method == "open") return open(requiredText(arguments, "path"));
    if (method == "preview")
        return preview(requiredText(arguments, "sessionId"), RawDevelopParams::fromArguments(arguments));
    if (method == "bake") return bake(requiredText(arguments, "sessionId"), RawDevelopParams::fromArguments(arguments));
    if (method == "close") {
        if (const std::string* id = MethodArguments(arguments).getString("sessionId")) close(*id);
        return {};
    }
    if (method == "developDefault") return developDefault(requiredText(arguments, "path"));
    return {};
}

std::shared_ptr<RawDecoder::Session> RawDecoder::load(const std::string& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > kMaxFileBytes) throw RawError(kDecodeFailed);
    auto session = std::make_shared<Session>();
    LibRaw& raw = session->raw;
    raw.imgdata.params.max_raw_memory_mb = kMaxRawMemoryMb;
    if (raw.open_file(path.c_str()) != LIBRAW_SUCCESS || raw.unpack() != LIBRAW_SUCCESS) throw RawError(kDecodeFailed);
    const auto& color = raw.imgdata.color;
    bool hasMatrix = false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) hasMatrix = hasMatrix || color.cam_xyz[r][c] != 0;
    if (hasMatrix)
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) session->camera[r][c] = color.cam_xyz[r][c];
    const float* shot =
        color.cam_mul[0] > 0 && color.cam_mul[1] > 0 && color.cam_mul[2] > 0 ? color.cam_mul : color.pre_mul;
    if (shot[0] > 0 && shot[1] > 0 && shot[2] > 0)
        session->asShot = whiteBalanceFor({shot[0] / shot[1], 1.0, shot[2] / shot[1]}, session->camera);
    const auto& sizes = raw.imgdata.sizes;
    const bool turned = (sizes.flip & 4) != 0;
    session->fullWidth = turned ? sizes.height : sizes.width;
    session->fullHeight = turned ? sizes.width : sizes.height;
    return session;
}

RawDecoder::Picture RawDecoder::develop(Session& session, const RawDevelopParams& params, bool forPreview) {
    Picture picture;
    {
        std::lock_guard lock(session.lock);
        auto& p = session.raw.imgdata.params;
        p.output_bps = 8;
        p.output_color = 1;  // sRGB
        p.use_camera_wb = 0;
        p.use_auto_wb = 0;
        p.no_auto_bright = 1;
        // Half-size decoding is exact demosaicing at half resolution: plenty for a capped preview.
        p.half_size = forPreview && std::max(session.fullWidth, session.fullHeight) >= 2 * kPreviewEdge ? 1 : 0;
        const WhiteBalance balance{params.temperature.value_or(session.asShot.temperature),
                                   params.tint.value_or(session.asShot.tint)};
        const ChannelMultipliers multipliers = multipliersFor(balance, session.camera);
        p.user_mul[0] = static_cast<float>(multipliers[0]);
        p.user_mul[1] = static_cast<float>(multipliers[1]);
        p.user_mul[2] = static_cast<float>(multipliers[2]);
        p.user_mul[3] = static_cast<float>(multipliers[1]);
        p.exp_correc = 1;
        p.exp_shift = std::clamp(std::exp2(params.exposure), 0.25f, 8.0f);
        p.exp_preser = 0;
        if (session.raw.dcraw_process() != LIBRAW_SUCCESS) throw RawError(kRenderFailed);
        int code = 0;
        std::unique_ptr<libraw_processed_image_t, ImageDeleter> image(session.raw.dcraw_make_mem_image(&code));
        if (!image || image->type != LIBRAW_IMAGE_BITMAP || image->colors != 3 || image->bits != 8)
            throw RawError(kRenderFailed);
        const uint64_t pixels = uint64_t{image->width} * image->height;
        if (pixels == 0 || pixels * 4 > kMaxPictureBytes || image->data_size < pixels * 3)
            throw RawError(kRenderFailed);
        picture.width = image->width;
        picture.height = image->height;
        picture.rgba.resize(pixels * 4);
        for (uint64_t i = 0; i < pixels; ++i) {
            picture.rgba[i * 4] = image->data[i * 3];
            picture.rgba[i * 4 + 1] = image->data[i * 3 + 1];
            picture.rgba[i * 4 + 2] = image->data[i * 3 + 2];
            picture.rgba[i * 4 + 3] = 255;
        }
    }
    if (forPreview && std::max(picture.width, picture.height) > kPreviewEdge) {
        const QImage full(picture.rgba.data(), picture.width, picture.height, picture.width * 4,
                          QImage::Format_RGBA8888);
        const QImage scaled = full.scaled(kPreviewEdge, kPreviewEdge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        Picture smaller{EncodableBytes(static_cast<size_t>(scaled.width()) * scaled.height() * 4), scaled.width(),
                        scaled.height()};
        for (int y = 0; y < scaled.height(); ++y)
            std::copy_n(scaled.constScanLine(y), static_cast<size_t>(scaled.width()) * 4,
                        smaller.rgba.data() + static_cast<size_t>(y) * scaled.width() * 4);
        picture = std::move(smaller);
    }
    applyRawColorSteps(picture.rgba, params);
    return picture;
}

EncodableBytes RawDecoder::encodePng(const Picture& picture) {
    const QImage image(picture.rgba.data(), picture.width, picture.height, picture.width * 4, QImage::Format_RGBA8888);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) throw RawError(kRenderFailed);
    return EncodableBytes(bytes.begin(), bytes.end());
}

EncodableValue RawDecoder::open(const std::string& path) {
    std::shared_ptr<Session> session = load(path);
    const Picture preview = develop(*session, {}, true);
    const bool blank = std::all_of(preview.rgba.begin(), preview.rgba.end(),
                                   [index = 0](uint8_t byte) mutable { return (index++ % 4 == 3) || byte == 0; });
    if (blank) throw RawError(kUndecodable);
    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
    {
        std::lock_guard lock(_lock);
        _sessions.emplace(id, session);
    }
    return EncodableMap{{"sessionId", id},
                        {"previewRgba", preview.rgba},
                        {"previewWidth", int64_t{preview.width}},
                        {"previewHeight", int64_t{preview.height}},
                        {"fullWidth", int64_t{session->fullWidth}},
                        {"fullHeight", int64_t{session->fullHeight}},
                        {"defaultTemperature", session->asShot.temperature},
                        {"defaultTint", session->asShot.tint}};
}

std::shared_ptr<RawDecoder::Session> RawDecoder::find(const std::string& sessionId) {
    std::lock_guard lock(_lock);
    const auto session = _sessions.find(sessionId);
    if (session == _sessions.end()) throw RawError(kNoSession);
    return session->second;
}

EncodableValue RawDecoder::preview(const std::string& sessionId, const RawDevelopParams& params) {
    const std::shared_ptr<Session> session = find(sessionId);
    Picture picture = develop(*session, params, true);
    return EncodableMap{
        {"rgba", std::move(picture.rgba)}, {"width", int64_t{picture.width}}, {"height", int64_t{picture.height}}};
}

EncodableValue RawDecoder::bake(const std::string& sessionId, const RawDevelopParams& params) {
    const std::shared_ptr<Session> session = find(sessionId);
    return encodePng(develop(*session, params, false));
}

void RawDecoder::close(const std::string& sessionId) {
    std::lock_guard lock(_lock);
    _sessions.erase(sessionId);
}

EncodableValue RawDecoder::developDefault(const std::string& path) {
    const std::shared_ptr<Session> session = load(path);
    return encodePng(develop(*session, {}, false));
}

size_t RawDecoder::openSessionCount() {
    std::lock_guard lock(_lock);
    return _sessions.size();
}

}  // namespace vd
