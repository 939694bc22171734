/*
 * Keeps the switch in one process-wide flag that load overwrites and enabled reads; before load it
 * is on.
 */
#include "core/config/branding_studio.h"

#include "framework/prefs/preference_store.h"

#include <string>

namespace vd {
namespace {

bool gEnabled = true;

}  // namespace

void BrandingStudio::load(const PreferenceStore& preferences) {
    gEnabled = preferences.getBool(std::string(preferenceKey)).value_or(true);
}

bool BrandingStudio::enabled() {
    return gEnabled;
}

}  // namespace vd
