#include "services/storage/sha256_digest.h"

#include <openssl/evp.h>

#include <fstream>
#include <stdexcept>
#include <vector>

namespace vd {

struct Sha256Digest::Context {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    bool finished = false;
    ~Context() { EVP_MD_CTX_free(md); }
};

Sha256Digest::Sha256Digest() : _context(std::make_unique<Context>()) {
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
        text += hex[digest[i] >> 4];
        text += hex[digest[i] & 0xF];
    }
    return text;
}

std::string sha256OfFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    Sha256Digest digest;
    std::vector<char> chunk(64 * 1024);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        if (in.gcount() > 0) digest.update(std::string_view(chunk.data(), static_cast<size_t>(in.gcount())));
    }
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    return digest.finishHex();
}

std::string DigestCollector::digestHex() const {
    if (!_hex) throw std::logic_error("SHA256 digest not finalized - did you call sink.close()?");
    return *_hex;
}

}  // namespace vd
