// Fills the effect renderer's material members: layers with a material paint their finish, and
// the effect key follows the textures and noise the finish waits for.
#pragma once

namespace vd {

void installMaterialRenderer();

}  // namespace vd
