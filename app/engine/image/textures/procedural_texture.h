// The stand-ins painted when a texture that ships with the program cannot be loaded: wood,
// marble or noise at 512 x 512, chosen by words of the texture key, the same on every start.
#pragma once

#include <QImage>

#include <string_view>

namespace vd {

QImage paintProceduralTexture(std::string_view key);

}  // namespace vd
