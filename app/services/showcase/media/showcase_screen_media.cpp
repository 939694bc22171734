/*
 * Builds edited copies of a timeline when the picture, video or icon on a screen changes, and
 * answers questions about media files. The edits go through the settings' copyWith and then
 * showcaseWithAnchorFor, which moves orbit keys between icon and screen anchors; the timeline
 * passed in is never modified. File checks work from the name or the header, and only the backdrop
 * decodes pixels, on a worker thread.
 */
#include "services/showcase/media/showcase_screen_media.h"

#include "core/capabilities/device_capabilities.h"
#include "engine/image/decode/srgb_decode.h"
#include "framework/async/thread_hop.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"
#include "services/showcase/library/showcase_starter.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vd {
namespace {

// On a worker: the picture's file is opened, its header checked against the caps and its pixels
// decoded at the sample's width, never whole when its reader can decode smaller.
std::optional<GradientFill> backdropFromScreenPicture(const std::string& path, std::int64_t maxPixels) {
    // Decode errors are logged and become an empty result, so they do not reach the awaiting
    // coroutine.
    QImage picture;
    try {
        picture = decodeImageFileSrgbSync(QString::fromStdString(path),
                                          DecodeOptions{.targetWidth = 128, .maxPixels = maxPixels});
    } catch (const ImageDecodeError& error) {
        logDebug("[showcase]", std::string("backdrop from screen: ") + error.what());
        return std::nullopt;
    }
    // This format fixes the byte order as R, G, B, A whatever format the decoder produced.
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(rgba.width()) * rgba.height() * 4);
    // Copied row by row, because a scan line may be longer than its pixels; the result is tightly
    // packed. A 128 by 72 picture gives 128 * 72 * 4 = 36864 bytes.
    for (int y = 0; y < rgba.height(); ++y) {
        const auto* row = rgba.constScanLine(y);
        bytes.insert(bytes.end(), row, row + static_cast<size_t>(rgba.width()) * 4);
    }
    return showcaseBackdropFromScreen(bytes);
}

}  // namespace

ShowcaseTimeline showcaseWithScreenMedia(const ShowcaseTimeline& timeline, ShowcaseScreenKind kind,
                                         const std::string& path, ShowcaseScreenSlot slot) {
    const ShowcaseScreenSource& current =
        slot == ShowcaseScreenSlot::outer ? timeline.settings.outerScreen : timeline.settings.screen;
    // The app icon is the default and ignores path; the two branches below replace it for the
    // other kinds.
    ShowcaseScreenSource next = AppIconScreen{};
    if (kind == ShowcaseScreenKind::video) {
        // A new video starts at 0 but takes over the loop or hold choice of the video it replaces
        // in this slot. If the slot held something else, it loops.
        const auto* video = std::get_if<VideoScreen>(&current);
        next = VideoScreen{path, 0, video ? video->end : ShowcaseClipEnd::loop};
    } else if (kind == ShowcaseScreenKind::picture) {
        next = PictureScreen{path};
    }
    ShowcaseSettingsChange change;
    (slot == ShowcaseScreenSlot::outer ? change.outerScreen : change.screen) = next;
    const ShowcaseTimeline changed = timeline.copyWith(timeline.settings.copyWith(change));
    // Going back to the app icon leaves the orbit anchors as they are; a picture or video turns
    // icon anchors to the screen.
    if (kind == ShowcaseScreenKind::appIcon) return changed;
    return showcaseWithAnchorFor(changed, ShowcaseAnchor::deviceScreen);
}

ShowcaseTimeline showcaseWithAnchorFor(const ShowcaseTimeline& timeline, ShowcaseAnchor anchor) {
    // Which keys change depends on the target: for deviceScreen those at iconDock or iconGrid, for
    // another target those at deviceScreen. Keys with other anchors are left alone.
    const auto replaced = [anchor](ShowcaseAnchor a) {
        if (anchor == ShowcaseAnchor::deviceScreen)
            return a == ShowcaseAnchor::iconDock || a == ShowcaseAnchor::iconGrid;
        return a == ShowcaseAnchor::deviceScreen;
    };
    const bool any = std::any_of(timeline.orbit.begin(), timeline.orbit.end(),
                                 [&](const auto& keyframe) { return replaced(keyframe.value.anchor); });
    // Checked first so that the track is copied only when a key will change.
    if (!any) return timeline;
    ShowcaseTrack<ShowcaseOrbitKey> orbit = timeline.orbit;
    for (auto& keyframe : orbit) {
        if (replaced(keyframe.value.anchor)) keyframe.value = keyframe.value.copyWith(anchor);
    }
    // The empty first argument leaves the settings unchanged; only the orbit track is replaced.
    return timeline.copyWith(std::nullopt, orbit);
}

ShowcaseTimeline showcaseWithAppIconMedia(const ShowcaseTimeline& timeline, const std::string& path) {
    ShowcaseSettingsChange change;
    change.iconImage = path;
    // Both screens are reset along with the icon, so keys that looked at a screen are then turned
    // to iconDock.
    change.screen = AppIconScreen{};
    change.outerScreen = AppIconScreen{};
    return showcaseWithAnchorFor(timeline.copyWith(timeline.settings.copyWith(change)), ShowcaseAnchor::iconDock);
}

std::string showcaseExtensionOf(const std::string& path) {
    // The folder part is cut off first, with either kind of slash, so a dot in a folder name does
    // not count: "/a.b/movie" gives "", while "clips\Intro.MP4" gives "mp4". A name ending in a
    // dot gives "" as well.
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return "";
    std::string extension = name.substr(dot + 1);
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // of non-ASCII names can be where char is signed.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

const std::set<std::string>& showcaseScreenPictureExtensions() {
    // Built once, on the first call, from the formats Qt can read at that time. The names are
    // lower case so that they compare directly with what showcaseExtensionOf returns.
    static const std::set<std::string> extensions = [] {
        std::set<std::string> out;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            out.insert(format.toLower().toStdString());
        return out;
    }();
    return extensions;
}

bool showcaseCanPlayScreenVideo() {
    return DeviceCapabilities::isAvailable(DeviceCapability::videoDecode);
}

bool showcaseLooksLikeAppIcon(int width, int height) {
    if (width < 64 || height < 64) return false;
    // The tolerance is relative to the longer side. At 512 it is 10.24 pixels, so 512 by 502
    // passes and 512 by 501 does not.
    return std::abs(width - height) <= 0.02 * std::max(width, height);
}

std::optional<QSize> showcaseReadPictureSize(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile()) return std::nullopt;
    const QSize size = decodedSizeOfFile(file);
    // A file whose header gives no valid size is logged and answered with none, so callers do not
    // receive an invalid QSize.
    if (!size.isValid()) {
        logDebug("[showcase]", "picture size: the header of " + path + " does not say");
        return std::nullopt;
    }
    return size;
}

Task<std::optional<GradientFill>> showcaseScreenBackdropLoad(std::string path, std::int64_t maxPixels) {
    const Executor onWorker = workerPoolExecutor();
    // The lambda owns the path and the cap by value, so the worker does not depend on the caller's
    // variables.
    OffThreadAwaiter<std::optional<GradientFill>> loading(
        onWorker, [path = std::move(path), maxPixels] { return backdropFromScreenPicture(path, maxPixels); });
    co_return co_await loading;
}

}  // namespace vd
