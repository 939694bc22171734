// The length of a clip as minutes and seconds ("0:05", "60:00"), as the media well's badge shows it.
#pragma once

#include <cstdint>
#include <string>

namespace vd {

// Rounded to the nearest second (halves away from zero); minutes are never carried into hours.
std::string showcaseClipLength(int64_t ms);

}  // namespace vd
