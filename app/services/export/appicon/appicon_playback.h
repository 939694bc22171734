// The composite icon of a design whose animated pictures play, taken at the times of an export:
// each picture shows the frame due at that time, decoded by the export's own forward-stepping
// decoders, and the icon is rendered again only when a frame changed.
#pragma once

#include "framework/async/task.h"
#include "layers/document/editor_document_state.h"
#include "services/studio/appicon_enums.h"

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>

namespace vd {

class AnimatedExportFrames;

class AppIconPlayback {
  public:
    AppIconPlayback(EditorDocumentState document, int sizePx, AppIconVariant variant);

    // Whether the design holds a playing animated picture, the only thing that makes its icon
    // change with time.
    static bool moves(const EditorDocumentState& document);

    // The icon at tMs when a picture shows another frame than at the call before (always at the
    // first call), else none. Calls come one at a time, in the export's order of times.
    Task<std::optional<QImage>> iconAt(int64_t tMs);

  private:
    EditorDocumentState _document;
    int _sizePx;
    AppIconVariant _variant;
    std::shared_ptr<AnimatedExportFrames> _frames;
};

}  // namespace vd
