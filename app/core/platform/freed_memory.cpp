#include "core/platform/freed_memory.h"

#include <malloc.h>

// tcmalloc's entry point when the executable links it; absent (null) otherwise.
extern "C" void MallocExtension_ReleaseFreeMemory(void) __attribute__((weak));

namespace vd {

void releaseFreedMemory() {
    if (MallocExtension_ReleaseFreeMemory) MallocExtension_ReleaseFreeMemory();
    ::malloc_trim(0);
}

}  // namespace vd
