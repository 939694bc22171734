// The key by which font usage and glyph caches tell faces of one family apart.
#pragma once

#include <string>

namespace vd {

// The weight in decimal, followed by "i" when italic: "400", "700i".
std::string fontFaceKey(int weight, bool italic);

}  // namespace vd
