// Starting a new AppIcon studio on a freshly generated random design, as every new project
// begins.
#pragma once

#include "framework/providers/providers.h"
#include "services/studio/appicon_border.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vd {

// The design a random document was generated with: what starts the studio.
struct RandomAppIconDesign {
    AppIconBorder border{};
    AppIconMaskKind maskKind = AppIconMaskKind::squircle;
};

// What the launch asks of neighbours that live elsewhere; the application overrides the
// provider with the real calls. `openRandomDocument` builds a random document (seeded when
// given), opens it as a new, changed session without a file and makes it active, and answers
// the active session's identifier and the generated design. `fitViewport` fits the canvas
// viewport to the document; `recordFeatureUse` records a feature use when analytics exists.
struct AppIconStudioLaunchServices {
    std::function<std::pair<std::string, RandomAppIconDesign>(std::optional<int64_t> seed)> openRandomDocument;
    std::function<void()> fitViewport;
    std::function<void(const std::string& feature)> recordFeatureUse;
};
extern const Provider<AppIconStudioLaunchServices> appIconStudioLaunchServicesProvider;

// Records "appicon_studio", opens a random document as a new active session, starts the studio
// on it with the generated border and mask (every other member at its default), fits the
// viewport, and returns the new session's identifier. Throws std::logic_error when no document
// opener is installed.
std::string openRandomAppIconStudioIn(ProviderContainer& container, std::optional<int64_t> seed = std::nullopt);

}  // namespace vd
