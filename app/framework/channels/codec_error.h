// Raised when bytes on a channel do not form a valid message of the standard codec.
#pragma once

#include <stdexcept>

namespace vd {

class CodecError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace vd
