// Streaming SHA-256 over OpenSSL's EVP interface, answered as lower-case hexadecimal text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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

class OutsideFile;

// The digest of bytes already in memory.
std::string sha256Hex(std::string_view bytes);

// Reads a regular file of at most maxBytes in chunks, opened without blocking (a FIFO or a device
// in its place is refused, never waited on); throws std::runtime_error naming the file when it is
// not one or cannot be read.
std::string sha256OfFile(const std::filesystem::path& path, std::int64_t maxBytes);
// The same over a file already open, from its start to its size when opened.
std::string sha256OfFile(const OutsideFile& file);

}  // namespace vd
