// The failure of the Radiance HDR decoder and of the environment file reader.
#pragma once

#include <stdexcept>
#include <string>

namespace vd {

class HdrFormatException : public std::runtime_error {
  public:
    explicit HdrFormatException(const std::string& message) : std::runtime_error(message) {}

    std::string message() const { return what(); }
    std::string toString() const { return "HdrFormatException: " + message(); }
};

}  // namespace vd
