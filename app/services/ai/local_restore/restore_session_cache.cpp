/*
 * Provides the one store of restore sessions, constructed on first use.
 */
#include "services/ai/local_restore/restore_session_cache.h"

namespace vd {

RestoreSessionCache& RestoreSessionCache::instance() {
    static RestoreSessionCache cache;
    return cache;
}

}  // namespace vd
