// The studio's backdrop resolved against the application's state: the studio value's backdrop,
// the checkerboard preference and the decoded picture cache.
#pragma once

#include "framework/providers/providers.h"
#include "services/studio_paint/resolved_appicon_backdrop.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vd {

// The checkerboard preset the user chose; the preferences override it, "dark" by default.
extern const Provider<std::string> checkerPresetIdProvider;
// The process's decoded backdrop pictures: the shared backdrop picture cache.
extern const Provider<std::shared_ptr<AppIconBackdropImageSource>> appIconBackdropImagesProvider;

// The studio backdrop with `themeColor` for the theme kind; asks the picture cache to decode a
// picture it neither holds nor failed on.
ResolvedAppIconBackdrop resolveAppIconBackdropWith(ProviderContainer& container, uint32_t themeColor);

}  // namespace vd
