#include "services/project/filter_map_store_install.h"

#include "engine/filters/maps/filter_map_store.h"
#include "engine/filters/wire/filter_map_presence.h"
#include "framework/async/home_thread.h"
#include "services/project/smart_filter_maps.h"

namespace vd {

void installFilterMapStore() {
    FilterMapPresence::install(
        [](std::string_view digest) { return FilterMapStore::instance().holds(std::string(digest)); });
    // Layers are read on a worker when a project opens: the maps they bring reach the store here.
    setSmartFilterMapHooks({[home = runOnThisThread()](const std::string&, const QByteArray& bytes) {
                                home([bytes] { FilterMapStore::instance().put(bytes); });
                            },
                            [](const std::string& digest) { return FilterMapStore::instance().bytesOf(digest); }});
}

}  // namespace vd
