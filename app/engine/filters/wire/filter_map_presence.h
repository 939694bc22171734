// The one question the wire reader asks of the displacement map store: is a map stored under
// this digest. The store installs its answer when it starts; until then no map is stored.
#pragma once

#include <functional>
#include <string_view>

namespace vd {

using FilterMapHolds = std::function<bool(std::string_view digest)>;

class FilterMapPresence {
  public:
    static void install(FilterMapHolds holds);
    // The installed answer, or one that holds nothing.
    static FilterMapHolds installed();
};

}  // namespace vd
