/*
 * Provides the one store of relight sessions, constructed on first use.
 */
#include "services/ai/local_relight/relight_session_cache.h"

namespace vd {

RelightSessionCache& RelightSessionCache::instance() {
    static RelightSessionCache cache;
    return cache;
}

}  // namespace vd
