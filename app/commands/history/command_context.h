// What commands act on: the holders of the active document session, made once by the editor
// runtime. Holders a command may not need are optional (null).
#pragma once

namespace vd {

class EditorDocumentNotifier;
class SelectionNotifier;
class SelectionMaskNotifier;
class SelectionTargetLayerNotifier;
class AppIconStudioEdits;
class StudioFrameController;
class ViewportNotifier;
// Implemented by the document session manager.
class ProjectPagesController;

struct CommandContext {
    EditorDocumentNotifier* document = nullptr;
    SelectionNotifier* selection = nullptr;
    SelectionMaskNotifier* selectionMask = nullptr;
    SelectionTargetLayerNotifier* selectionTargetLayer = nullptr;
    AppIconStudioEdits* appIconStudio = nullptr;
    StudioFrameController* studioFrame = nullptr;
    ViewportNotifier* viewport = nullptr;
    ProjectPagesController* pages = nullptr;

    bool operator==(const CommandContext&) const = default;
};

}  // namespace vd
