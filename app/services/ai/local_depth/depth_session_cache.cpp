/*
 * Provides the one store of depth sessions, constructed on first use.
 */
#include "services/ai/local_depth/depth_session_cache.h"

namespace vd {

DepthSessionCache& DepthSessionCache::instance() {
    static DepthSessionCache cache;
    return cache;
}

}  // namespace vd
