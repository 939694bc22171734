/*
 * Wraps one OpenSSL digest context that is fed through update and closed by finishHex, after which
 * it cannot be used again. The free functions build on it: sha256Hex feeds it a single buffer,
 * while the file versions feed it chunks read from an open descriptor, so memory use does not grow
 * with the file.
 */
#include "services/storage/sha256_digest.h"

#include "framework/io/outside_file.h"

#include <openssl/evp.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <variant>
#include <vector>

namespace vd {

struct Sha256Digest::Context {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    bool finished = false;
    ~Context() { EVP_MD_CTX_free(md); }
};

Sha256Digest::Sha256Digest() : _context(std::make_unique<Context>()) {
    // If this throws, the already built _context member is still destroyed and frees md;
    // EVP_MD_CTX_free accepts null.
    if (!_context->md || EVP_DigestInit_ex(_context->md, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is unavailable");
}

Sha256Digest::~Sha256Digest() = default;

void Sha256Digest::update(std::string_view bytes) {
    if (_context->finished) throw std::logic_error("SHA-256 digest already finished");
    if (EVP_DigestUpdate(_context->md, bytes.data(), bytes.size()) != 1)
        throw std::runtime_error("SHA-256 update failed");
}

std::string Sha256Digest::finishHex() {
    if (_context->finished) throw std::logic_error("SHA-256 digest already finished");
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(_context->md, digest, &length) != 1) throw std::runtime_error("SHA-256 final failed");
    _context->finished = true;
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xAF gives "a" and then "f", so the 32 bytes of a SHA-256
        // become 64 characters.
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0xF];
    }
    return text;
}

std::string sha256Hex(std::string_view bytes) {
    Sha256Digest digest;
    digest.update(bytes);
    return digest.finishHex();
}

std::string sha256OfFile(const std::filesystem::path& path, std::int64_t maxBytes) {
    const OutsideFileOpen opened = openOutsideFile(path, maxBytes);
    if (const auto* refused = std::get_if<OutsideFileRefusal>(&opened)) throw std::runtime_error(refused->text);
    return sha256OfFile(std::get<OutsideFile>(opened));
}

std::string sha256OfFile(const OutsideFile& file) {
    Sha256Digest digest;
    std::vector<char> chunk(64 * 1024);
    std::int64_t at = 0;
    while (at < file.size()) {
        // A file of 150000 bytes is asked for as 65536, 65536 and 18928; a short read just moves
        // the offset by what arrived.
        const auto wanted = static_cast<size_t>(std::min<std::int64_t>(file.size() - at, std::int64_t(chunk.size())));
        const ssize_t got = ::pread(file.fd(), chunk.data(), wanted, static_cast<off_t>(at));
        // A signal interrupted the read before any data came, so the same offset is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw std::system_error(errno, std::generic_category(), "cannot read " + file.resolved().string());
        // End of file before the size noted at opening; without this check the loop would never
        // end.
        if (got == 0) throw std::runtime_error(file.resolved().string() + " became shorter while it was read");
        digest.update(std::string_view(chunk.data(), static_cast<size_t>(got)));
        at += got;
    }
    return digest.finishHex();
}

}  // namespace vd
