#include "layers/device/model_digest.h"

#include "framework/threads/mutex.h"

#include <openssl/evp.h>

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
        std::string digest = sha1Hex(*bytes).substr(0, 20);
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

std::string sha1Hex(const QByteArray& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.constData(), static_cast<size_t>(bytes.size()), digest, &length, EVP_sha1(), nullptr) != 1)
        throw std::runtime_error("SHA-1 digest failed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0xF]);
    }
    return hex;
}

std::string modelDigest(const SharedBytes& bytes) {
    if (!bytes) throw std::invalid_argument("modelDigest: no bytes");
    static DigestMemo memo;
    return memo.digestOf(bytes);
}

}  // namespace vd
