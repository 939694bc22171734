/*
 * Keeps the reimagine session and takes its preview back. Undoing rebuilds the layers from the
 * session's saved pieces, hands them to the active document, restores the base tile design and
 * then clears the preview. Ending the session is a separate step, so a cancelled preview can be
 * followed by another. The last function follows the same path through callbacks instead of the
 * container.
 */
#include "state/studio/appicon_reimagine_session.h"

#include "state/studio/appicon_studio_controller.h"

#include <algorithm>

namespace vd {

// None means "keep" for each argument, so removing the preview needs `clearPreview`, which wins
// over a given preview. The saved and removed layers are carried over unchanged.
AppIconReimagineSession AppIconReimagineSession::copyWith(std::optional<AppIconDesignState> baseDesign,
                                                          std::optional<AppIconReimaginePreview> preview,
                                                          bool clearPreview, std::optional<int64_t> seed) const {
    AppIconReimagineSession next = *this;
    if (baseDesign) next.baseDesign = *baseDesign;
    if (clearPreview)
        next.preview.reset();
    else if (preview)
        next.preview = std::move(preview);
    if (seed) next.seed = *seed;
    return next;
}

void AppIconReimagineNotifier::setPreview(std::optional<AppIconReimaginePreview> preview) {
    const std::optional<AppIconReimagineSession>& current = state();
    if (!current) return;
    setState(preview ? current->copyWith(std::nullopt, std::move(preview))
                     : current->copyWith(std::nullopt, std::nullopt, true));
}

const NotifierProvider<AppIconReimagineNotifier> appIconReimagineProvider;

const Provider<ActiveDocumentLayers> activeDocumentLayersProvider([](Ref&) {
    return ActiveDocumentLayers{[] { return std::optional<std::vector<LayerPtr>>(); }, [](std::vector<LayerPtr>) {}};
});

std::vector<LayerPtr> appIconLayersAtBaseline(const std::vector<LayerPtr>& layers,
                                              const AppIconReimagineSession& session) {
    std::vector<LayerPtr> result;
    result.reserve(layers.size() + session.removedLayers.size());
    for (const LayerPtr& layer : layers) {
        if (!layer) continue;
        // Matched by kind and name alone, before the saved layers are looked up, so a saved layer
        // cannot bring such a group back.
        if (layer->kindName() == "group" && (layer->name() == "Tile" || layer->name() == "Border")) continue;
        const auto saved = std::find_if(session.baseLayers.begin(), session.baseLayers.end(),
                                        [&](const LayerPtr& base) { return base && base->id() == layer->id(); });
        result.push_back(saved != session.baseLayers.end() ? *saved : layer);
    }
    for (const AppIconRemovedLayer& removed : session.removedLayers) {
        // Each index applies to the list as grown so far, so the order matters: B at 1, then C at
        // 2, turns A, D into A, B, C, D, while C first would give A, B, D, C.
        const auto at = std::clamp<int64_t>(removed.index, 0, static_cast<int64_t>(result.size()));
        result.insert(result.begin() + at, removed.layer);
    }
    return result;
}

std::optional<std::vector<LayerPtr>> appIconDocumentAtBaseline(ProviderContainer& container,
                                                               const AppIconReimagineSession& session) {
    const ActiveDocumentLayers& document = container.read(activeDocumentLayersProvider);
    std::optional<std::vector<LayerPtr>> layers = document.read ? document.read() : std::nullopt;
    if (!layers) return std::nullopt;
    return appIconLayersAtBaseline(*layers, session);
}

void cancelAppIconReimaginePreview(ProviderContainer& container) {
    // A copy, because the calls below change the held state while the session is still being read.
    const std::optional<AppIconReimagineSession> session = container.read(appIconReimagineProvider);
    if (!session || !session->preview) return;
    if (std::optional<std::vector<LayerPtr>> baseline = appIconDocumentAtBaseline(container, *session)) {
        const ActiveDocumentLayers document = container.read(activeDocumentLayersProvider);
        if (document.replace) document.replace(std::move(*baseline));
    }
    // Runs even when no document is active, so design and preview are still reset.
    container.notifier(appIconStudioProvider).setDesign(session->baseDesign);
    container.notifier(appIconReimagineProvider).setPreview(std::nullopt);
}

void cancelAppIconReimagineSession(ProviderContainer& container) {
    // Must come before `end`, which discards the layers and design needed for the restore.
    cancelAppIconReimaginePreview(container);
    container.notifier(appIconReimagineProvider).end();
}

void restoreAndEndAppIconReimagineSession(const std::vector<LayerPtr>& document, const std::function<void()>& end,
                                          const std::function<void(std::vector<LayerPtr>)>& replaceState,
                                          const AppIconReimagineSession& session,
                                          const std::function<void(const AppIconDesignState&)>& setDesign) {
    if (session.preview) {
        replaceState(appIconLayersAtBaseline(document, session));
        setDesign(session.baseDesign);
    }
    end();
}

}  // namespace vd
