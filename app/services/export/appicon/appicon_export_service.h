// The composite icon of an AppIcon design as one picture: the variant's background, the tile,
// the variant's foreground, the border and the badge, with the free layers where the document
// has them, on a transparent background.
#pragma once

#include "framework/async/task.h"
#include "layers/base/layer_render_context.h"
#include "layers/document/editor_document_state.h"
#include "services/studio/appicon_enums.h"

#include <QImage>

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vd {

class GroupLayer;

struct AppIconFreeLayer {
    size_t docIndex = 0;  // position among the document's top-level layers
    LayerPtr layer;
};

// The top-level layers that are not managed groups, in document order.
struct AppIconFreeLayers {
    std::vector<AppIconFreeLayer> entries;

    std::set<std::string> ids() const;
    std::vector<AppIconFreeLayer> before(size_t docIndex) const;
    std::vector<AppIconFreeLayer> after(size_t docIndex) const;
};

AppIconFreeLayers appIconFreeLayers(const EditorDocumentState& document);

// A copy of the document holding just the given groups (null entries are left out) and the free
// layers on a transparent background. Each free layer stays after the same number of the kept
// groups as in the document; the groups go in the given order and are made visible; managed
// groups not asked for are dropped.
EditorDocumentState appIconVariantDocument(const EditorDocumentState& document,
                                           const std::vector<std::shared_ptr<const GroupLayer>>& groups,
                                           const AppIconFreeLayers& free);

// The moment a composite shows of the design's playing pictures: a playback time (a live view,
// which asks for its repaint when the next frame is due) or an export's own frames of them,
// which win. Neither: their posters.
struct AppIconMoment {
    std::optional<double> playbackMs{};
    std::shared_ptr<const AnimatedFrameSource> exportFrames{};
};

class AppIconExportService {
  public:
    // The composite for the variant, sizePx wide and canvas height x sizePx / canvas width high
    // (square for a square design). Throws std::invalid_argument for a size below 1; a flatten
    // failure is passed on.
    Task<QImage> renderComposite(EditorDocumentState document, int sizePx, AppIconVariant variant,
                                 AppIconMoment moment = {}) const;
};

}  // namespace vd
