// The displacement map pictures smart filters name by the SHA-1 digest of their encoded bytes.
// The bytes stay while a document could name them (a save writes them back into the archive, a
// filter run decodes them); the four most recently used maps stay decoded until the documents'
// caches are released. It answers
// the wire reader's question whether a map is held and takes the archive's map pictures. UI
// thread only, but for the bytes: a project's layers are read on a worker, which asks whether a
// map is held while the maps it read reach the store on the UI thread.
#pragma once

#include "framework/async/task.h"
#include "framework/threads/mutex.h"

#include <QByteArray>
#include <QImage>

#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace vd {

class FilterMapStore {
  public:
    static constexpr std::size_t kDecodedCapacity = 4;

    static FilterMapStore& instance();

    // Stores the bytes under their digest, which it answers; bytes already held are kept once.
    std::string put(const QByteArray& bytes);
    bool holds(const std::string& digest) const;
    std::optional<QByteArray> bytesOf(const std::string& digest) const;
    // The decoded map, premultiplied RGBA; nothing when no bytes are held under the digest or
    // they do not decode (logged).
    Task<std::optional<QImage>> imageOf(std::string digest);
    // Drops the decoded maps; the bytes stay. A decode under way when this runs is not cached.
    void clearDecoded();
    // Drops the bytes and the decoded map of every digest outside `digests`; a decode under way of
    // one of them is not cached.
    void keepOnly(const std::set<std::string>& digests);

    // The digests decoded, least recently used first (for tests).
    std::vector<std::string> decodedDigests() const;
    // Forgets everything (for tests).
    void resetForTesting();

  private:
    FilterMapStore() = default;
    void cache(const std::string& digest, const QImage& image);

    mutable Mutex _bytesMutex;
    std::map<std::string, QByteArray> _bytes GUARDED_BY(_bytesMutex);
    std::list<std::pair<std::string, QImage>> _decoded;  // least recently used first
    int _generation = 0;
};

}  // namespace vd
