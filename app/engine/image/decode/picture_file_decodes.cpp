/*
 * Decodes a picture file once for each pair of file and box, and shares the result among the
 * callers. The first caller registers a `Shared` entry and decodes on a worker; later ones wait at
 * its gate or take the picture still held. Once the gate has opened, the entry keeps just a weak
 * reference, so the pixels are freed when the last caller lets go. Failures stay in the map as
 * entries that answer null without reading the file again.
 */
#include "engine/image/decode/picture_file_decodes.h"

#include "engine/image/decode/picture_decode_scale.h"
#include "framework/async/one_shot_gate.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"

#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>

namespace vd {
namespace {

// The 33rd failure pushes out the oldest, whose file is then tried again when next asked for.
constexpr std::size_t kRememberedFailures = 32;

// The picture over the box, on a worker. Throws ImageDecodeError naming the file.
ImagePtr decodeCoverOf(const QString& path, QSize box) {
    const QByteArray bytes = readPictureFile(path);
    try {
        DecodeOptions options;
        options.drawnScale = pictureCoverScale(decodedSizeOf(bytes), box);
        QImage picture = decodeImageSrgbSync(bytes, options);
        // The crop is worked out on the decoded size, which may be smaller than the stored one.
        const QRect crop = pictureCoverCrop(picture.size(), box);
        if (crop != picture.rect()) picture = picture.copy(crop);
        return std::make_shared<const QImage>(std::move(picture));
    } catch (const ImageDecodeError& error) {
        throw ImageDecodeError(path.toStdString() + ": " + error.what());
    }
}

}  // namespace

// Tries the full width first and falls back to the full height. A 4000x3000 picture for a 100x200
// box would need a height of 8000, so it takes height 3000 and width 1500, starting at x 1250.
QRect pictureCoverCrop(QSize size, QSize box) {
    if (size.isEmpty() || box.isEmpty()) return QRect(QPoint(0, 0), size);
    const double aspect = double(box.width()) / box.height();
    int width = size.width();
    int height = std::max(1, static_cast<int>(std::lround(width / aspect)));
    if (height > size.height()) {
        height = size.height();
        width = std::clamp(static_cast<int>(std::lround(height * aspect)), 1, size.width());
    }
    return {(size.width() - width) / 2, (size.height() - height) / 2, width, height};
}

double pictureCoverScale(QSize stored, QSize box) {
    if (stored.isEmpty() || box.isEmpty()) return 1;
    // The larger ratio makes both sides reach the box. For 4000x3000 over 400x600 the ratios are
    // 0.1 and 0.2; 0.2 decodes to 800x600, and the crop then cuts the width to 400.
    return std::max(double(box.width()) / stored.width(), double(box.height()) / stored.height());
}

struct PictureFileDecodes::Shared {
    OneShotGate decoded;
    // Handed to the waiters as the gate opens; afterwards only watched.
    ImagePtr image{};
    std::weak_ptr<const QImage> held{};
    bool failed = false;
};

PictureFileDecodes& PictureFileDecodes::instance() {
    static PictureFileDecodes decodes;
    return decodes;
}

Task<ImagePtr> PictureFileDecodes::cover(std::string path, QSize box) {
    const std::optional<FileIdentity> identity = fileIdentityOf(path);
    if (!identity) co_return nullptr;
    const Key key{*identity, box.width(), box.height()};
    forgetUnheld();
    if (const auto found = _decodes.find(key); found != _decodes.end()) {
        // A copy of the pointer, so the entry outlives its place in the map while this caller
        // waits.
        const std::shared_ptr<Shared> shared = found->second;
        if (!shared->decoded.isOpen()) {
            co_await shared->decoded;
            co_return shared->image;
        }
        if (shared->failed) co_return nullptr;
        if (ImagePtr held = shared->held.lock()) co_return held;
    }
    const auto shared = std::make_shared<Shared>();
    // Registered before the wait, so a second caller in the meantime finds the closed gate and
    // does not start its own decode.
    _decodes[key] = shared;
    const Executor onWorker = workerPoolExecutor();
    ImagePtr image;
    try {
        OffThreadAwaiter<ImagePtr> decoding(onWorker,
                                            [file = QString::fromStdString(path), box] { return decodeCoverOf(file, box); });
        image = co_await decoding;
    } catch (const std::exception& error) {
        // Whatever went wrong, the waiters must hear of it.
        logDebug("[image]", std::string("picture file not drawn: ") + error.what());
    }
    shared->image = image;
    shared->held = image;
    shared->failed = !image;
    if (shared->failed) rememberFailure(key);
    // The waiters read `shared->image` as they resume, so the gate opens after the image is set
    // and before it is reset.
    shared->decoded.open();
    shared->image.reset();
    co_return image;
}

std::size_t PictureFileDecodes::sharedCount() const {
    return static_cast<std::size_t>(std::count_if(_decodes.begin(), _decodes.end(), [](const auto& entry) {
        const Shared& shared = *entry.second;
        // A failed entry has an open gate and no picture, so it is not counted.
        return !shared.decoded.isOpen() || !shared.held.expired();
    }));
}

void PictureFileDecodes::forgetUnheld() {
    std::erase_if(_decodes, [](const auto& entry) {
        const Shared& shared = *entry.second;
        // A running decode and a failed one have nothing held either, so both are excluded by
        // name; dropping them would lose the sharing or the memory of the failure.
        return shared.decoded.isOpen() && !shared.failed && shared.held.expired();
    });
}

void PictureFileDecodes::rememberFailure(const Key& key) {
    _failures.push_back(key);
    if (_failures.size() <= kRememberedFailures) return;
    _decodes.erase(_failures.front());
    _failures.pop_front();
}

}  // namespace vd
