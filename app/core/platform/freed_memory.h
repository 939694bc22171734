// Giving memory that the program has freed back to the system. Allocators keep freed pages for
// later use; after a burst of large buffers (an export's frames) that would hold the program's
// resident size near its peak while it sits idle.
#pragma once

namespace vd {

// Returns the free pages of whichever allocator the executable runs on (tcmalloc when it is
// linked in, else the C library's) to the system. Costs a few milliseconds; call it after a burst.
void releaseFreedMemory();

}  // namespace vd
