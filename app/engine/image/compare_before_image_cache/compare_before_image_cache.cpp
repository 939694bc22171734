/*
 * Each capture takes a new generation number for its key, cancels the rendering before it, and
 * stores its image only if its number is still current when the rendering returns. The generations
 * also record which keys are registered, so remaps count from the moment a capture starts, before
 * there is an image. A release erases the session's keys from all the maps, and a rendering that
 * still comes back then finds no generation to match.
 */
#include "engine/image/compare_before_image_cache/compare_before_image_cache.h"

#include "framework/logging/log.h"
#include "engine/flatten/document_flatten.h"

#include <exception>
#include <set>

namespace vd {
namespace {

Task<QImage> flattenAtScaleOne(EditorDocumentState document) {
    Task<QImage> flattening = flattenLayers(std::move(document), FlattenOptions{.scale = 1});
    co_return co_await std::move(flattening);
}

// Relies on the map's order: keys sharing a prefix are neighbours, so the walk ends at the first
// one without it.
template <class Map>
void collectSessionKeys(const Map& map, const std::string& prefix, std::set<std::string>& keys) {
    for (auto at = map.lower_bound(prefix); at != map.end() && at->first.starts_with(prefix); ++at)
        keys.insert(at->first);
}

}  // namespace

CompareBeforeImageCache& CompareBeforeImageCache::instance() {
    static CompareBeforeImageCache cache;
    return cache;
}

CompareBeforeImageCache::CompareBeforeImageCache(Renderer renderer)
    : _render(renderer ? std::move(renderer) : Renderer(flattenAtScaleOne)) {}

std::string CompareBeforeImageCache::keyFor(const std::string& sessionId, const std::string& pageId) {
    return sessionId + "|" + pageId;
}

Task<void> CompareBeforeImageCache::capture(std::string key, EditorDocumentState document) {
    // Runs before the first wait, so the key counts as registered while it renders. A new key
    // starts from 0 and gets 1.
    const uint64_t generation = ++_generations[key];
    // The new image shows the document as it is now, so older remaps no longer apply. Those
    // arriving during the rendering build up from identity and are kept.
    _transforms.erase(key);
    // Read here because the document is moved into the renderer below.
    _sizes.insert_or_assign(key, document.canvasSize);
    QImage rendered;
    const WorkCancelToken cancel;
    // The older rendering is cancelled before its token is replaced, since the map could not reach
    // it afterwards.
    if (const auto before = _renderings.find(key); before != _renderings.end()) before->second.cancel();
    _renderings.insert_or_assign(key, cancel);
    try {
        const WorkCancelScope cancellable(cancel);
        Task<QImage> rendering = _render(std::move(document));
        rendered = co_await std::move(rendering);
    } catch (const WorkCancelled&) {
        // A newer capture has replaced the token and a release has erased it, so there is nothing
        // to tidy here.
        co_return;
    } catch (const std::exception& error) {
        logDebug("[image]", failureText("CompareBeforeImageCache.capture failed for " + key, error));
        co_return;
    }
    // A newer capture or a release of the session came first: this rendering is of no use.
    const auto current = _generations.find(key);
    // If capture 1 finishes after capture 2 began, it finds 2 here and leaves the image and the
    // newer token alone.
    if (current == _generations.end() || current->second != generation) co_return;
    _renderings.erase(key);
    logDebug("[image]", "CompareBeforeImageCache: before-image of " + key + " captured at " +
                            std::to_string(rendered.width()) + "x" + std::to_string(rendered.height()));
    // A new image object is stored instead of changing the old one, so whoever still holds the
    // earlier pointer keeps a whole picture.
    _images.insert_or_assign(key, std::make_shared<const QImage>(std::move(rendered)));
    notifyListeners();
}

Task<void> CompareBeforeImageCache::captureIfAbsent(std::string key, EditorDocumentState document) {
    if (isRegistered(key)) co_return;
    Task<void> capturing = capture(std::move(key), std::move(document));
    co_await std::move(capturing);
}

void CompareBeforeImageCache::remap(const std::string& key, const glm::dmat4& matrix) {
    if (!isRegistered(key)) return;
    // The new matrix goes on the left, so it acts last: remaps A and then B give B * A.
    _transforms.insert_or_assign(key, matrix * transform(key));
    notifyListeners();
}

void CompareBeforeImageCache::remapSession(const std::string& sessionId, const glm::dmat4& matrix) {
    const std::string prefix = sessionId + "|";
    bool changed = false;
    // Walks the generations, not the images, so pages still rendering are remapped too.
    for (auto at = _generations.lower_bound(prefix); at != _generations.end() && at->first.starts_with(prefix); ++at) {
        _transforms.insert_or_assign(at->first, matrix * transform(at->first));
        changed = true;
    }
    if (changed) notifyListeners();
}

void CompareBeforeImageCache::release(const std::string& sessionId) {
    const std::string prefix = sessionId + "|";
    // The keys are copied out first, because the loop below erases from the very maps they are
    // read from.
    std::set<std::string> keys;
    collectSessionKeys(_images, prefix, keys);
    collectSessionKeys(_generations, prefix, keys);
    bool removedImage = false;
    for (const std::string& key : keys) {
        // The erase stands left of the `||` so that it runs for each key; the other way round it
        // would be skipped after the first image removed.
        removedImage = _images.erase(key) > 0 || removedImage;
        _generations.erase(key);
        if (const auto rendering = _renderings.find(key); rendering != _renderings.end()) {
            rendering->second.cancel();
            _renderings.erase(rendering);
        }
        _transforms.erase(key);
        _sizes.erase(key);
    }
    if (removedImage) notifyListeners();
}

CompareBeforeImageCache::ImagePtr CompareBeforeImageCache::image(const std::string& key) const {
    const auto found = _images.find(key);
    return found == _images.end() ? nullptr : found->second;
}

glm::dmat4 CompareBeforeImageCache::transform(const std::string& key) const {
    const auto found = _transforms.find(key);
    return found == _transforms.end() ? glm::dmat4(1.0) : found->second;
}

std::optional<QSizeF> CompareBeforeImageCache::canvasSize(const std::string& key) const {
    const auto found = _sizes.find(key);
    if (found == _sizes.end()) return std::nullopt;
    return found->second;
}

}  // namespace vd
