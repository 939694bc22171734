// The user's preference store as a provider, so state holders reach it and tests can swap it.
#pragma once

#include "framework/prefs/preference_store.h"
#include "framework/providers/provider.h"

#include <memory>

namespace vd {

// The platform store (QSettings) unless the container overrides it.
extern const Provider<std::shared_ptr<PreferenceStore>> preferenceStoreProvider;

}  // namespace vd
