// Random version-4 UUIDs from the system's cryptographically secure generator.
#pragma once

#include <string>

namespace vd {

// 36 lower-case characters laid out as RFC 4122 gives; throws std::system_error when the
// secure generator cannot deliver, never falling back to a weaker source.
std::string uuidV4();

}  // namespace vd
