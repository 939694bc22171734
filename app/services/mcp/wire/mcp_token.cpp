/*
 * Makes the bearer token from OpenSSL's random bytes and matches a request's Authorization value
 * against it.
 */
#include "services/mcp/wire/mcp_token.h"

#include <QByteArray>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace vd {

std::string mintMcpToken() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no secure random source for the token");
    const QByteArray encoded = QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    // Wipes the raw bytes from the stack once they are encoded.
    OPENSSL_cleanse(bytes, sizeof bytes);
    return encoded.toStdString();
}

bool mcpAuthorized(const std::optional<std::string>& token, const std::string* authorization) {
    // An empty token is refused like a missing one, or else a bare "Bearer " would match it.
    if (!token || token->empty() || !authorization) return false;
    constexpr std::string_view scheme = "Bearer ";
    if (authorization->size() < scheme.size() || authorization->compare(0, scheme.size(), scheme) != 0) return false;
    const std::string_view candidate = std::string_view(*authorization).substr(scheme.size());
    // CRYPTO_memcmp reads token->size() bytes from both sides, so a shorter candidate must never
    // reach it.
    if (candidate.size() != token->size()) return false;
    return CRYPTO_memcmp(candidate.data(), token->data(), token->size()) == 0;
}

}  // namespace vd
