/*
 * Fills the saved geometry by position, so the order of the reads must match the struct's fields.
 */
#include "runner/saved_window_geometry.h"

namespace vd {

SavedWindowGeometry readSavedWindowGeometry(const PreferenceStore& store) {
    return {store.getBool("tessaryn_window_maximized"), store.getBool("tessaryn_window_fullscreen"),
            store.getDouble("tessaryn_window_width"), store.getDouble("tessaryn_window_height")};
}

}  // namespace vd
