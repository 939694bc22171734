// Whether a generator bake is still wanted. The raster cache starts each bake with a flag of its own
// in this slot and raises it once the layer asks for another raster or goes; a baker reads the flag
// when it starts and its worker stops drawing rows once it is raised.
#pragma once

#include "framework/async/async_context.h"

#include <atomic>
#include <memory>
#include <stdexcept>

namespace vd {

using GeneratorBakeFlag = std::shared_ptr<const std::atomic<bool>>;

// The flag of the bake started on this chain of work; null for bakes nobody cancels (exports).
const AsyncSlot<GeneratorBakeFlag>& generatorBakeCancelSlot();

// What a bake throws once its flag is raised; the raster cache neither logs nor remembers it.
class GeneratorBakeCancelled : public std::runtime_error {
  public:
    GeneratorBakeCancelled() : std::runtime_error("The generator bake was cancelled") {}
};

}  // namespace vd
