// Identifiers of records (layers, sessions, brand kits): the time in microseconds and a
// process-wide counter. Predictable by design: never use them as secrets or tokens.
#pragma once

#include <string>

namespace vd {

class IdGenerator {
  public:
    // "<microseconds since the epoch>_<counter>", the counter growing by one per call from 1.
    static std::string generate();
};

}  // namespace vd
