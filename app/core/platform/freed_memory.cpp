#include "core/platform/freed_memory.h"

#include <malloc.h>

// tcmalloc's entry point when the executable links it; absent (null) otherwise.
extern "C" void MallocExtension_ReleaseFreeMemory(void) __attribute__((weak));

namespace vd {

void releaseFreedMemory() {
    // On tcmalloc the C library's heap holds nothing and was never set up: trimming it would set
    // it up, and threads doing so at once read its bins half made, or failed its checks on ending.
    if (MallocExtension_ReleaseFreeMemory) {
        MallocExtension_ReleaseFreeMemory();
        return;
    }
    ::malloc_trim(0);
}

}  // namespace vd
