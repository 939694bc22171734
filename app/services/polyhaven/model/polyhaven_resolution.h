// The resolutions the online HDRI library publishes, keyed as its file lists key them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vd {

enum class PolyHavenResolution { r1k, r2k, r4k };

std::string resolutionKey(PolyHavenResolution resolution);
std::optional<PolyHavenResolution> resolutionFromKey(std::string_view key);

}  // namespace vd
