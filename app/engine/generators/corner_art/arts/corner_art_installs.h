// Adds the twelve corner arts this program draws to the corner-art catalog.
#pragma once

namespace vd {

// Idempotent; call before the generator catalog reads the corner-art catalog.
void installCornerArts();

}  // namespace vd
