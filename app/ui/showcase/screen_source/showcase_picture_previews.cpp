/*
 * Looks a preview up by file identity and width, decodes it on a worker when it is not there, and
 * forgets the oldest when there are too many. The map finds entries, the deque holds their age,
 * and _bytes counts finished decodes only.
 */
#include "ui/showcase/screen_source/showcase_picture_previews.h"

#include "framework/async/one_shot_gate.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"
#include "ui/showcase/screen_source/showcase_media_files.h"

#include <algorithm>
#include <optional>

namespace vd {

struct ShowcasePicturePreviews::Kept {
    OneShotGate decoded;
    QImage picture{};
};

ShowcasePicturePreviews& ShowcasePicturePreviews::instance() {
    static ShowcasePicturePreviews previews;
    return previews;
}

Task<QImage> ShowcasePicturePreviews::at(std::string path, int width) {
    const std::optional<FileIdentity> identity = fileIdentityOf(path);
    if (!identity) co_return QImage();
    const Key key{*identity, width};
    if (const auto found = _kept.find(key); found != _kept.end()) {
        // An own reference, since the entry may be forgotten during the wait.
        const std::shared_ptr<Kept> kept = found->second;
        co_await kept->decoded;
        co_return kept->picture;
    }
    const auto kept = std::make_shared<Kept>();
    // Entered before the decode starts, so a second ask finds it and waits. A failed decode stays
    // too, as a null picture.
    _kept[key] = kept;
    _order.push_back(key);
    const Executor onWorker = workerPoolExecutor();
    try {
        OffThreadAwaiter<QImage> reading(onWorker, [path, width] { return showcaseReadPictureAtWidth(path, width); });
        kept->picture = co_await reading;
    } catch (const std::exception& error) {
        // Whatever went wrong, the waiters must hear of it.
        logDebug("[showcase]", std::string("preview not read: ") + error.what());
    }
    kept->decoded.open();
    keep(key, kept);
    co_return kept->picture;
}

void ShowcasePicturePreviews::keep(const Key& key, const std::shared_ptr<Kept>& kept) {
    // Forgotten meanwhile to make room: nothing to count.
    if (const auto found = _kept.find(key); found == _kept.end() || found->second != kept) return;
    // At four bytes a pixel, 640 x 1280 takes 3,276,800 bytes, so the 21st such picture passes the
    // 64 MiB. The last entry stays whatever its size.
    _bytes += kept->picture.sizeInBytes();
    while (_order.size() > 1 && (_order.size() > kMostKept || _bytes > kMostBytes)) forgetOldest();
}

void ShowcasePicturePreviews::forgetOldest() {
    const auto oldest = _kept.find(_order.front());
    _order.pop_front();
    if (oldest == _kept.end()) return;
    // An entry still decoding has added nothing yet.
    if (oldest->second->decoded.isOpen()) _bytes -= oldest->second->picture.sizeInBytes();
    _kept.erase(oldest);
}

}  // namespace vd
