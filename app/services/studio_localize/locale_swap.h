// A localised document's text as it reads in another locale. The layer tree always shows the
// active locale; while another locale is active the base locale keeps a full snapshot of every
// text layer's base values, and each other locale keeps only where it differs from the base.
// Both operations are pure: the caller stores what they answer.
#pragma once

#include "layers/base/editor_layer.h"
#include "layers/document/editor_document_state.h"
#include "services/studio/studio_localization.h"

#include <memory>
#include <string>
#include <vector>

namespace vd {

class TextLayer;

struct LocaleSwap {
    std::vector<LayerPtr> layers;
    StudioLocalization localization;
};

// The document's studio localisation; null when it has none.
const StudioLocalization* studioLocalizationOf(const EditorDocumentState& document);

// The layers as they read in `target` and the localisation with `target` active. Throws
// std::invalid_argument when the document has no localisation.
LocaleSwap swapToLocale(const EditorDocumentState& document, const std::string& target);

// The text layers of every locale but the active one, locale by locale in the localisation's
// order, each tree depth first; empty unless the document has two locales or more.
std::vector<std::shared_ptr<const TextLayer>> otherLocaleLayers(const EditorDocumentState& document);

// The layer with the values the override sets; the layer itself when none differs. Content
// without runs clears the runs.
std::shared_ptr<const TextLayer> applyTextOverride(const std::shared_ptr<const TextLayer>& layer,
                                                   const LocaleLayerOverride& override);

// Where the layer differs from the base values, with the bookkeeping of `previous` (the active
// locale's former override, or null).
LocaleLayerOverride divergenceFrom(const TextLayer& layer, const LocaleLayerOverride& base,
                                   const LocaleLayerOverride* previous);

}  // namespace vd
