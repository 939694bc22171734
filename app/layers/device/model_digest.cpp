#include "layers/device/model_digest.h"

#include "core/utils/sha1_hex.h"

#include "framework/threads/mutex.h"

#include <map>
#include <stdexcept>

namespace vd {
namespace {

class DigestMemo {
  public:
    std::string digestOf(const SharedBytes& bytes) {
        {
            MutexLock lock(_mutex);
            const auto it = _digests.find(bytes);
            if (it != _digests.end()) return it->second;
        }
        std::string digest = sha1Hex(std::string_view(bytes->constData(), size_t(bytes->size()))).substr(0, 20);
        MutexLock lock(_mutex);
        // Entries whose buffer is gone are dropped as new ones arrive.
        for (auto it = _digests.begin(); it != _digests.end();) it = it->first.expired() ? _digests.erase(it) : ++it;
        _digests.emplace(std::weak_ptr<const QByteArray>(bytes), digest);
        return digest;
    }

  private:
    Mutex _mutex;
    // Keyed by the buffer's ownership, never by its address, so a freed and reused address
    // cannot answer a stale digest.
    std::map<std::weak_ptr<const QByteArray>, std::string, std::owner_less<>> _digests GUARDED_BY(_mutex);
};

}  // namespace

std::string modelDigest(const SharedBytes& bytes) {
    if (!bytes) throw std::invalid_argument("modelDigest: no bytes");
    static DigestMemo memo;
    return memo.digestOf(bytes);
}

}  // namespace vd
