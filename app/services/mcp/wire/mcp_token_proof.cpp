/*
 * Checks the form of a challenge and answers it with a keyed hash, using OpenSSL for the HMAC and
 * Qt for the encoding.
 */
#include "services/mcp/wire/mcp_token_proof.h"

#include <QByteArray>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>

namespace vd {

bool isMcpChallenge(std::string_view challenge) {
    if (challenge.size() < 16 || challenge.size() > 128) return false;
    // '=' is outside this alphabet, so a challenge encoded with padding is refused.
    return std::all_of(challenge.begin(), challenge.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

std::optional<std::string> mcpTokenProof(std::string_view token, std::string_view challenge) {
    // The label keeps a proof from ever being mistaken for an HMAC made for another purpose.
    std::string message = "vireldeck-mcp-proof:";
    message.append(challenge);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), token.data(), int(token.size()), reinterpret_cast<const unsigned char*>(message.data()),
              message.size(), digest, &length))
        return std::nullopt;
    // Only the first length bytes of digest are filled; for SHA-256 that is 32, which encodes to
    // 43 characters.
    return QByteArray(reinterpret_cast<const char*>(digest), int(length))
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        .toStdString();
}

}  // namespace vd
