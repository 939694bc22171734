// Streaming SHA-256 over OpenSSL's EVP interface, answered as lower-case hexadecimal text.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

class Sha256Digest {
  public:
    Sha256Digest();
    ~Sha256Digest();
    Sha256Digest(const Sha256Digest&) = delete;
    Sha256Digest& operator=(const Sha256Digest&) = delete;

    void update(std::string_view bytes);
    // Ends the computation; later calls to update or finish throw.
    std::string finishHex();

  private:
    struct Context;
    std::unique_ptr<Context> _context;
};

// Reads the file in chunks; throws std::runtime_error when it cannot be read.
std::string sha256OfFile(const std::filesystem::path& path);

// Keeps the digest a chunked computation delivers; digestHex throws std::logic_error
// when none was delivered.
class DigestCollector {
  public:
    void add(std::string hex) { _hex = std::move(hex); }
    std::string digestHex() const;

  private:
    std::optional<std::string> _hex;
};

}  // namespace vd
