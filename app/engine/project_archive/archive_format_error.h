// Refusals of an editor project archive: damaged, hostile or newer than this build reads.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vd {

class TessarynFormatException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The archive holds no manifest (also for bytes that are not a zip at all).
class DamagedTessarynFileException : public TessarynFormatException {
  public:
    using TessarynFormatException::TessarynFormatException;
};

class NewerTessarynFormatException : public TessarynFormatException {
  public:
    explicit NewerTessarynFormatException(std::int64_t version)
        : TessarynFormatException("Unsupported .tessaryn format version: " + std::to_string(version) +
                                  " (max supported: 6)"),
          _version(version) {}
    std::int64_t version() const { return _version; }

  private:
    std::int64_t _version;
};

// Throws a TessarynFormatException whose message begins "Invalid .tessaryn file: ".
[[noreturn]] inline void refuseArchive(const std::string& detail) {
    throw TessarynFormatException("Invalid .tessaryn file: " + detail);
}

}  // namespace vd
