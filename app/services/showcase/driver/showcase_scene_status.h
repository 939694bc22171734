// Where a scene stands: nothing asked yet, loading, shown, or shown without a missing, offline or
// failed asset.
#pragma once

namespace vd {

enum class ShowcaseSceneStatus { idle, loading, ready, missing, offline, failed };

}  // namespace vd
