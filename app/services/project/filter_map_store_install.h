// Wires the engine's filter map store into the readers: the filter wire's presence answer and the
// project archive's map hooks, which the codec may call but the engine may not know.
#pragma once

namespace vd {

void installFilterMapStore();

}  // namespace vd
