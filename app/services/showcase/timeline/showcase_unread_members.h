// Which members of a client's timeline JSON the reader did not use: those that do not come back
// when the read timeline is written again (a member at its default is not written, so it counts).
#pragma once

#include "framework/values/json.h"

#include <string>
#include <vector>

namespace vd {

// Paths such as "settings.backdropMode", "tracks.orbit[3]" (a dropped key) or
// "tracks.lens[0].v.blur", in the order they stand in `input`.
std::vector<std::string> showcaseUnreadMembers(const Json& input);

}  // namespace vd
