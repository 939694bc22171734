// Fills the compositor's wreath member with the laurel geometry: both branches filled in the
// wreath's colour beneath the group's children.
#pragma once

namespace vd {

void installLaurelWreathSeam();

}  // namespace vd
