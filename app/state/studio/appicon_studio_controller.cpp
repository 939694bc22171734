/*
 * Composes the studio value and replaces it through `setState`. A stored section becomes options
 * and ends in `start`, which fills a fresh value and sets it once, so watchers see no half-filled
 * state. The setters instead copy the current value with one part changed and return the state
 * after the change.
 */
#include "state/studio/appicon_studio_controller.h"

namespace vd {

AppIconStudioState AppIconStudioController::build(Ref&) {
    return AppIconStudioState{};
}

void AppIconStudioController::start(const AppIconBorder& border, AppIconMaskKind maskPreview,
                                    const std::string& sessionId, AppIconStudioStart options) {
    AppIconStudioState next;
    next.active = true;
    next.sessionId = sessionId;
    next.platforms = options.platforms ? std::move(*options.platforms) : defaultAppIconPlatforms();
    next.emitLegacySizes = options.emitLegacySizes;
    next.maskPreview = maskPreview;
    next.hasDarkVariant = options.hasDarkVariant;
    // Without a dark variant the active one is forced to light: a request for dark with
    // `hasDarkVariant` false starts on light.
    next.activeVariant = options.hasDarkVariant ? options.activeVariant : AppIconVariant::light;
    next.exportScales = options.exportScales ? std::move(*options.exportScales) : defaultAppIconExportScales();
    next.badge = std::move(options.badge);
    next.border = border;
    next.backdrop = std::move(options.backdrop);
    next.androidThemedIcon = options.androidThemedIcon;
    next.androidPlayStoreIcon = options.androidPlayStoreIcon;
    next.androidFitSafeZone = options.androidFitSafeZone;
    next.brief = std::move(options.brief);
    next.showcase = std::move(options.showcase);
    setState(std::move(next));
}

void AppIconStudioController::startFromMeta(const Json& section, const std::string& sessionId) {
    startWithMeta(appIconStudioMetaFromJson(section), sessionId);
}

void AppIconStudioController::startWithMeta(AppIconStudioMeta meta, const std::string& sessionId) {
    AppIconStudioStart options;
    options.platforms = std::move(meta.platforms);
    options.emitLegacySizes = meta.emitLegacySizes;
    options.hasDarkVariant = meta.hasDarkVariant;
    options.activeVariant = meta.activeVariant;
    options.exportScales = std::move(meta.exportScales);
    options.badge = std::move(meta.badge);
    options.backdrop = std::move(meta.backdrop);
    options.androidThemedIcon = meta.androidThemedIcon;
    options.androidPlayStoreIcon = meta.androidPlayStoreIcon;
    options.androidFitSafeZone = meta.androidFitSafeZone;
    options.brief = std::move(meta.brief);
    options.showcase = std::move(meta.showcase);
    // Border and mask are passed straight from `meta`, so they must not be moved out with the
    // members above.
    start(meta.border, meta.maskPreview, sessionId, std::move(options));
}

AppIconStudioState AppIconStudioController::setBrief(const AppIconBrief& brief) {
    setState(state().copyWith(std::nullopt, std::nullopt, brief));
    return state();
}

AppIconStudioState AppIconStudioController::setShowcase(std::optional<ShowcaseTimeline> timeline) {
    // An absent timeline needs this flag to tell removal from "leave as it is", the meaning of the
    // other empty arguments. It is read before `timeline` is moved in the call below.
    const bool clear = !timeline.has_value();
    setState(state().copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::move(timeline), clear));
    return state();
}

AppIconStudioState AppIconStudioController::setDesign(const AppIconDesignState& design) {
    // Takes only border and mask preview from the design; badge, backdrop, brief and the rest keep
    // their current values.
    setState(state().copyWith(std::nullopt, design.border, std::nullopt, design.maskPreview));
    return state();
}

std::function<void(const AppIconDesignState&)> AppIconStudioController::designSetter() {
    return [this](const AppIconDesignState& design) { setDesign(design); };
}

const NotifierProvider<AppIconStudioController> appIconStudioProvider;

}  // namespace vd
