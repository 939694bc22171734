/*
 * Decides whether the canvas size is locked by a studio and writes the studio frame's manifest
 * entry. The lock compares the active session id with the app icon studio's document and with the
 * frame state's own document id. The manifest entry is built from a StudioFrameState plus a
 * process-wide lookup, which must be installed beforehand for the template's local JSON to be
 * embedded. StudioSpread turns a canvas width into the wider width the viewport shows.
 */
#include "state/documents/studio_frame/studio_frame_state.h"

#include "framework/values/hash_combine.h"
#include "framework/values/json_number.h"
#include "state/documents/session_seams/active_session_seams.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vd {

const NotifierProvider<StudioFrameController> studioFrameProvider;

const Provider<bool> studioCanvasSizeLockedProvider([](Ref& ref) {
    const auto& activeId = ref.watch(activeDocumentSessionIdProvider);
    const auto& appIconDocument = ref.watch(appIconStudioActiveDocumentProvider);
    // Two missing ids must not count as a match, so both are tested before they are compared.
    const bool appIcon = activeId && appIconDocument && *appIconDocument == *activeId;
    return appIcon || ref.watch(studioFrameProvider).isActiveOn(activeId);
});

namespace {

// Empty until installed, and calling an empty std::function throws, hence the test before use in
// studioFrameMetaJson. A static inside the function is built on first use, so installing does not
// depend on initialisation order between source files.
LocalStudioTemplateLookup& installedLookup() {
    static LocalStudioTemplateLookup lookup;
    return lookup;
}

// The same pointer, or null twice, is equal without a virtual call; a single null is unequal;
// otherwise the contents decide.
bool samePart(const StudioTemplatePartPtr& a, const StudioTemplatePartPtr& b) {
    if (a == b) return true;
    return a && b && a->equals(*b);
}

}  // namespace

StudioFrameLayout StudioFrameLayout::standard() {
    StudioFrameLayout layout;
    // With an unknown id the device stays value-initialised, while the frame count and spacing
    // keep their defaults.
    if (const auto* target = DeviceTargets::byId("iphone_6_9")) layout.device = *target;
    return layout;
}

bool StudioFrameState::isActiveOn(const std::optional<std::string>& sessionId) const {
    return active && documentId && sessionId && *documentId == *sessionId;
}

bool StudioFrameState::operator==(const StudioFrameState& other) const {
    return active == other.active && documentId == other.documentId && layout == other.layout &&
           templateId == other.templateId && samePart(tokens, other.tokens) && samePart(roles, other.roles) &&
           samePart(colorSlots, other.colorSlots);
}

void setLocalStudioTemplateLookup(LocalStudioTemplateLookup lookup) {
    installedLookup() = std::move(lookup);
}

Json studioFrameMetaJson(const StudioFrameState& state) {
    Json json = Json::object();
    json["deviceId"] = state.layout.device.id;
    json["frameCount"] = state.layout.frameCount;
    json["spacing"] = jsonDouble(StudioFrameLayout::kSpacing);
    if (state.templateId) json["templateId"] = *state.templateId;
    if (state.tokens) json["tokens"] = state.tokens->toJson();
    // An empty role map is left out like a missing one, so a reader cannot tell the two apart;
    // tokens are written even when empty.
    if (state.roles && !state.roles->isEmpty()) json["roles"] = state.roles->toJson();
    if (state.colorSlots && !state.colorSlots->isEmpty()) json["colorSlots"] = state.colorSlots->toJson();
    if (state.templateId && installedLookup()) {
        if (auto local = installedLookup()(*state.templateId)) {
            local->erase("previewImage");
            json["localTemplate"] = std::move(*local);
        }
    }
    return json;
}

double StudioSpread::displayWidthFor(double canvasWidth) const {
    // Widened before subtracting, so the smallest int cannot overflow. Zero or negative counts
    // give no gap: 0 frames clamps -1 to 0, while 3 frames give 2 gaps and add 160.
    const int64_t gaps = std::clamp<int64_t>(static_cast<int64_t>(frameCount) - 1, 0, int64_t{1} << 30);
    return canvasWidth + kGap * static_cast<double>(gaps);
}

size_t StudioSpread::hash() const {
    return hashCombine(hashDouble(frameWidth), std::hash<int>{}(frameCount));
}

}  // namespace vd
