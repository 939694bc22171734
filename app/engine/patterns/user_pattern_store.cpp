/*
 * Holds the pattern bytes by digest, beside a set of the digests put since documentOpened was last
 * called. Both put and add go through keep, which fills the two together, and keepOnly consults
 * both before it drops anything. A loader must therefore put its patterns before documentOpened,
 * and the document must be counted among the named ones from then on.
 */
#include "engine/patterns/user_pattern_store.h"

#include "engine/patterns/pattern_ref.h"

#include <openssl/sha.h>

namespace vd {

const std::shared_ptr<SharedUserPatternStore>& SharedUserPatternStore::instance() {
    static const auto store = std::make_shared<SharedUserPatternStore>();
    return store;
}

std::optional<std::string> SharedUserPatternStore::bytesFor(std::string_view shaOrRef) const {
    // A malformed reference such as "user:abc" is looked up as it stands and not found, because
    // the keys are bare digests.
    const std::string sha = isUserPatternRef(shaOrRef) ? userPatternSha(shaOrRef) : std::string(shaOrRef);
    const auto found = _bytes.find(sha);
    if (found == _bytes.end()) return std::nullopt;
    return found->second;
}

void SharedUserPatternStore::put(const std::string& sha, const std::string& bytes) {
    // Checks only the form of the name; whether the bytes match it is for the caller to verify.
    if (!isUserPatternRef("user:" + sha)) return;
    keep(sha, bytes);
}

std::string SharedUserPatternStore::add(const std::string& bytes) {
    const std::string sha = sha256HexOf(bytes);
    keep(sha, bytes);
    return "user:" + sha;
}

std::vector<std::string> SharedUserPatternStore::keepOnly(const std::set<std::string>& named) {
    std::vector<std::string> dropped;
    for (auto entry = _bytes.begin(); entry != _bytes.end();) {
        const std::string ref = "user:" + entry->first;
        if (named.contains(entry->first) || named.contains(ref) || _putSinceDocumentOpened.contains(entry->first)) {
            ++entry;
            continue;
        }
        dropped.push_back(ref);
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
        entry = _bytes.erase(entry);
    }
    return dropped;
}

void SharedUserPatternStore::documentOpened() {
    _putSinceDocumentOpened.clear();
}

void SharedUserPatternStore::keep(const std::string& sha, const std::string& bytes) {
    _bytes.insert_or_assign(sha, bytes);
    _putSinceDocumentOpened.insert(sha);
}

std::string sha256HexOf(std::string_view bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * SHA256_DIGEST_LENGTH);
    for (const unsigned char byte : digest) {
        // The high half comes first: byte 0xAF becomes "af".
        text.push_back(kHex[byte >> 4]);
        text.push_back(kHex[byte & 15]);
    }
    return text;
}

}  // namespace vd
