// A new document takes the user's saved watermark preset unless it has a watermark of its own.
#pragma once

#include "layers/document/editor_document_state.h"

namespace vd {

class ProviderContainer;

// The preset's logo goes into the watermark logo cache under a fresh identifier.
EditorDocumentState seedWatermarkPreset(ProviderContainer& container, EditorDocumentState document);

}  // namespace vd
