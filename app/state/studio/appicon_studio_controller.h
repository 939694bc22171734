// The holder of the one AppIcon studio value of the process. It follows the document last
// started or opened in the studio and is replaced whole by each start.
#pragma once

#include "framework/providers/providers.h"
#include "services/studio/appicon_studio_state.h"

#include <functional>
#include <optional>
#include <string>

namespace vd {

// Every set tells the watchers, even of an equal value: Showcase gestures put back the timeline
// they started from and the screens must still hear of it.
template <>
inline bool sameProviderValue<AppIconStudioState>(const AppIconStudioState&, const AppIconStudioState&) {
    return false;
}

// The members `start` takes besides the design and the session; each at its default.
struct AppIconStudioStart {
    std::optional<AppIconPlatforms> platforms{};  // none: ios, macos, android, web
    bool emitLegacySizes = false;
    bool hasDarkVariant = false;
    AppIconVariant activeVariant = AppIconVariant::light;
    std::optional<AppIconExportScales> exportScales{};  // none: 1, 2, 3
    AppIconBadge badge{};
    AppIconBackdrop backdrop{};
    bool androidThemedIcon = true;
    bool androidPlayStoreIcon = true;
    bool androidFitSafeZone = false;
    AppIconBrief brief{};
    std::optional<ShowcaseTimeline> showcase{};
};

class AppIconStudioController : public Notifier<AppIconStudioState> {
  public:
    // The inactive value.
    AppIconStudioState build(Ref& ref) override;

    // Replaces the whole value with an active one on `sessionId`; nothing of the previous value
    // survives. The dark variant is kept only when the icon has one.
    void start(const AppIconBorder& border, AppIconMaskKind maskPreview, const std::string& sessionId,
               AppIconStudioStart options = {});
    // Reads the section first, so a section that fails to read leaves the value unchanged.
    void startFromMeta(const Json& section, const std::string& sessionId);
    // Starts from a section read beforehand: opening a project reads it before it opens the
    // document's session, so a damaged section changes nothing, and then starts here.
    void startWithMeta(AppIconStudioMeta meta, const std::string& sessionId);

    AppIconStudioState setBrief(const AppIconBrief& brief);
    // None removes the Showcase.
    AppIconStudioState setShowcase(std::optional<ShowcaseTimeline> timeline);
    AppIconStudioState setDesign(const AppIconDesignState& design);
    // setDesign for code that restores a design without knowing the controller; valid while the
    // controller lives.
    std::function<void(const AppIconDesignState&)> designSetter();
};

extern const NotifierProvider<AppIconStudioController> appIconStudioProvider;

}  // namespace vd
