#include "layers/generator/generator_bake_cancel.h"

namespace vd {

const AsyncSlot<GeneratorBakeFlag>& generatorBakeCancelSlot() {
    static const AsyncSlot<GeneratorBakeFlag> slot{nullptr};
    return slot;
}

}  // namespace vd
