// A failure of the online HDRI library: a missing file, a refused request or download.
#pragma once

#include <stdexcept>
#include <string>

namespace vd {

class PolyHavenException : public std::runtime_error {
  public:
    explicit PolyHavenException(const std::string& message) : std::runtime_error(message) {}
    std::string toString() const { return std::string("PolyHavenException: ") + what(); }
};

}  // namespace vd
