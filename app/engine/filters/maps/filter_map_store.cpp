/*
 * Keeps encoded map pictures by digest and a small list of decoded ones. put fills the byte table;
 * imageOf serves from the decoded list or decodes the bytes and then caches the picture. The mutex
 * covers only the bytes, so the decoded list and the generation counter belong to one thread. That
 * thread can still run other calls while a decode is awaited, so imageOf checks the state again
 * afterwards.
 */
#include "engine/filters/maps/filter_map_store.h"

#include "engine/image/decode/srgb_decode.h"
#include "framework/logging/log.h"

#include <QCryptographicHash>

#include <algorithm>

namespace vd {

FilterMapStore& FilterMapStore::instance() {
    static FilterMapStore store;
    return store;
}

std::string FilterMapStore::put(const QByteArray& bytes) {
    const std::string digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toStdString();
    MutexLock lock(_bytesMutex);
    _bytes.try_emplace(digest, bytes);
    return digest;
}

bool FilterMapStore::holds(const std::string& digest) const {
    MutexLock lock(_bytesMutex);
    return _bytes.contains(digest);
}

std::optional<QByteArray> FilterMapStore::bytesOf(const std::string& digest) const {
    MutexLock lock(_bytesMutex);
    const auto found = _bytes.find(digest);
    if (found == _bytes.end()) return std::nullopt;
    return found->second;
}

Task<std::optional<QImage>> FilterMapStore::imageOf(std::string digest) {
    const auto hit =
        std::find_if(_decoded.begin(), _decoded.end(), [&](const auto& entry) { return entry.first == digest; });
    if (hit != _decoded.end()) {
        // Moves the hit to the recently used end without copying; cache drops entries from the
        // front.
        _decoded.splice(_decoded.end(), _decoded, hit);
        co_return _decoded.back().second;
    }
    // A copy of its own, so the decode does not depend on the entry staying in the table.
    const std::optional<QByteArray> stored = bytesOf(digest);
    if (!stored) co_return std::nullopt;
    // Remembered before the wait; clearDecoded raises the counter, which marks this decode as
    // outdated.
    const int generation = _generation;
    ImagePtr decoded;
    std::string failure;
    try {
        DecodeOptions options;
        options.canvasFormat = true;
        decoded = co_await decodeImageSrgb(*stored, options);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!decoded || decoded->isNull()) {
        logDebug("FilterMapStore", "map " + digest + " did not decode - " + (failure.empty() ? "no picture" : failure));
        co_return std::nullopt;
    }
    const QImage image = decoded->convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // Two requests for one digest can both miss and decode; only the first to finish adds an
    // entry.
    const bool cachedMeanwhile =
        std::any_of(_decoded.begin(), _decoded.end(), [&](const auto& entry) { return entry.first == digest; });
    // holds covers keepOnly, which removes bytes without changing the generation. The caller gets
    // the image even when it is not cached.
    if (generation == _generation && !cachedMeanwhile && holds(digest)) cache(digest, image);
    co_return image;
}

void FilterMapStore::cache(const std::string& digest, const QImage& image) {
    _decoded.emplace_back(digest, image);
    while (_decoded.size() > kDecodedCapacity) _decoded.pop_front();
}

void FilterMapStore::clearDecoded() {
    ++_generation;
    _decoded.clear();
}

void FilterMapStore::keepOnly(const std::set<std::string>& digests) {
    const auto unnamed = [&digests](const auto& entry) { return !digests.contains(entry.first); };
    std::erase_if(_decoded, unnamed);
    MutexLock lock(_bytesMutex);
    std::erase_if(_bytes, unnamed);
}

std::vector<std::string> FilterMapStore::decodedDigests() const {
    std::vector<std::string> digests;
    for (const auto& entry : _decoded) digests.push_back(entry.first);
    return digests;
}

void FilterMapStore::resetForTesting() {
    clearDecoded();
    MutexLock lock(_bytesMutex);
    _bytes.clear();
}

}  // namespace vd
