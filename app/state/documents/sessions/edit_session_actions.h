// The small actions that settle the canvas's modal sessions (layer style, mask refinement,
// liquify) for their callers: the history hooks before a command runs, the undo routing and the
// document session manager. Each does nothing when its session is not open.
#pragma once

#include "framework/providers/providers.h"

#include <functional>
#include <memory>

namespace vd {

class LayerStyleEdit;

// Settles an open layer-style edit: its values are already in the document, so committing ends
// the edit unless keepOpen (a command running beside the open panel keeps editing).
void commitLayerStyleSession(ProviderContainer& container, bool keepOpen = false);
// Cancels an open layer-style edit through its holder's end function; nothing without an edit.
void restoreAndEndLayerStyleSession(const std::function<void()>& end,
                                    const std::shared_ptr<const LayerStyleEdit>& edit);
void cancelMaskRefineSession(ProviderContainer& container);
// The liquify holder keeps its mesh in the layer as it goes, so ending the session keeps the edit.
void commitLiquifySession(ProviderContainer& container);
// One step back (or forward) inside an open liquify session; false when nothing changed.
bool undoLiquifySession(ProviderContainer& container);
bool redoLiquifySession(ProviderContainer& container);

}  // namespace vd
