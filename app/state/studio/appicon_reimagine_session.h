// The reimagine session: while a reimagined design is previewed on the document, what the
// document and the tile design were before it, so that the preview can be taken back.
#pragma once

#include "framework/providers/providers.h"
#include "layers/base/editor_layer.h"
#include "services/studio/appicon_studio_state.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

// The reimagined design now shown on the document.
struct AppIconReimaginePreview {
    std::string conceptId;
    AppIconDesignState design{};

    bool operator==(const AppIconReimaginePreview& other) const = default;
};

// A layer the preview took out of the document, with the index it had.
struct AppIconRemovedLayer {
    int index = 0;
    LayerPtr layer{};
};

struct AppIconReimagineSession {
    std::optional<AppIconReimaginePreview> preview{};
    AppIconDesignState baseDesign{};
    std::vector<LayerPtr> baseLayers{};                // each replaces the layer with its identifier on restore
    std::vector<AppIconRemovedLayer> removedLayers{};  // in the order they go back
    int64_t seed = 0;

    AppIconReimagineSession copyWith(std::optional<AppIconDesignState> baseDesign = std::nullopt,
                                     std::optional<AppIconReimaginePreview> preview = std::nullopt,
                                     bool clearPreview = false, std::optional<int64_t> seed = std::nullopt) const;
};

// The application-wide holder of the current session, none at first.
class AppIconReimagineNotifier : public Notifier<std::optional<AppIconReimagineSession>> {
  public:
    std::optional<AppIconReimagineSession> build(Ref&) override { return std::nullopt; }
    // Starts (or replaces) the session.
    void begin(AppIconReimagineSession session) { setState(std::move(session)); }
    // Replaces the held session's preview, or clears it for none; nothing without a session.
    void setPreview(std::optional<AppIconReimaginePreview> preview);
    void end() { setState(std::nullopt); }
};

extern const NotifierProvider<AppIconReimagineNotifier> appIconReimagineProvider;

// The active document's top-level layers and the way to replace them; the document sessions
// override this provider, and by default there is no document.
struct ActiveDocumentLayers {
    std::function<std::optional<std::vector<LayerPtr>>()> read;
    std::function<void(std::vector<LayerPtr>)> replace;
};
extern const Provider<ActiveDocumentLayers> activeDocumentLayersProvider;

// The layers as they were before the preview: "Tile" and "Border" groups left out, the saved
// base layers put back in place of their namesakes by identifier, then the removed layers
// inserted at their indexes (clamped to the list), in the session's order.
std::vector<LayerPtr> appIconLayersAtBaseline(const std::vector<LayerPtr>& layers,
                                              const AppIconReimagineSession& session);
// The active document's layers at the session's baseline; none without a document.
std::optional<std::vector<LayerPtr>> appIconDocumentAtBaseline(ProviderContainer& container,
                                                               const AppIconReimagineSession& session);

// Takes the preview back (document and tile design) and keeps the session; nothing without a
// session or a preview.
void cancelAppIconReimaginePreview(ProviderContainer& container);
// Takes the preview back and ends the session.
void cancelAppIconReimagineSession(ProviderContainer& container);
// The same for callers that hold the pieces: restores when the session has a preview, then ends.
void restoreAndEndAppIconReimagineSession(const std::vector<LayerPtr>& document, const std::function<void()>& end,
                                          const std::function<void(std::vector<LayerPtr>)>& replaceState,
                                          const AppIconReimagineSession& session,
                                          const std::function<void(const AppIconDesignState&)>& setDesign);

}  // namespace vd
