// Installs the mask, deformation, clip-chain and adjustment painters into the compositor's
// seams, and the mask cache's export warmer and pin scope into the flatten.
#pragma once

namespace vd {

void installMaskCompositor();

}  // namespace vd
