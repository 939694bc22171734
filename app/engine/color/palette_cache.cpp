/*
 * Holds the one shared palette store, created on first use.
 */
#include "engine/color/palette_cache.h"

namespace vd {

PaletteCache& PaletteCache::instance() {
    static PaletteCache cache;
    return cache;
}

}  // namespace vd
