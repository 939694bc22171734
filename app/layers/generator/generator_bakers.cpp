#include "layers/generator/generator_bakers.h"

#include "framework/threads/mutex.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace vd {
namespace {

constexpr size_t kFamilies = static_cast<size_t>(GeneratorFamily::unsupported) + 1;

struct Bakers {
    Mutex mutex;
    std::array<GeneratorBake, kFamilies> bakes GUARDED_BY(mutex);
};

Bakers& bakers() {
    static Bakers instance;
    return instance;
}

GeneratorBake bakeOf(GeneratorFamily family) {
    Bakers& b = bakers();
    MutexLock lock(b.mutex);
    return b.bakes[static_cast<size_t>(family)];
}

const char* familyName(GeneratorFamily family) {
    switch (family) {
        case GeneratorFamily::pixel:
            return "pixel";
        case GeneratorFamily::art:
            return "art";
        case GeneratorFamily::code:
            return "code";
        case GeneratorFamily::chart:
            return "chart";
        case GeneratorFamily::unsupported:
            break;
    }
    return "unsupported";
}

}  // namespace

void GeneratorBakers::install(GeneratorFamily family, GeneratorBake bake) {
    Bakers& b = bakers();
    MutexLock lock(b.mutex);
    b.bakes[static_cast<size_t>(family)] = std::move(bake);
}

bool GeneratorBakers::has(GeneratorFamily family) {
    return static_cast<bool>(bakeOf(family));
}

Task<QImage> GeneratorBakers::bake(GeneratorRecipe recipe, RasterSize size) {
    if (!recipe.isSupported()) throw std::invalid_argument("This program cannot draw the generator recipe it was given");
    const GeneratorBake bake = bakeOf(recipe.family());
    if (!bake) throw std::invalid_argument(std::string("No baker installed for ") + familyName(recipe.family()) + " recipes");
    const RasterSize clamped{std::clamp(size.width, 1, kMaxSide), std::clamp(size.height, 1, kMaxSide)};
    co_return co_await bake(std::move(recipe), clamped);
}

void GeneratorBakers::clearForTesting() {
    Bakers& b = bakers();
    MutexLock lock(b.mutex);
    b.bakes = {};
}

}  // namespace vd
