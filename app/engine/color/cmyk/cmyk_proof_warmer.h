// Before a CMYK document is flattened for export, its profile's proof tables are baked, so the
// export never paints without them.
#pragma once

#include "framework/async/task.h"
#include "layers/document/editor_document_state.h"

namespace vd {

class CmykProofCache;

// The profile the document works with: its own, else the built-in default.
CmykProfileRef cmykProfileOf(const EditorDocumentState& document);

// Ensures the proof of a CMYK document's profile; an RGB document bakes nothing. A bake that
// fails leaves the cache cold and the export goes on.
Task<void> warmCmykProof(CmykProofCache& cache, EditorDocumentState document);

}  // namespace vd
