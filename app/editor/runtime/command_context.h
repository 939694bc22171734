// What a command acts on: the editor's state holders, each read once when the runtime is made.
#pragma once

namespace vd {

class EditorDocumentNotifier;
class SelectionNotifier;
class SelectionMaskNotifier;
class SelectionTargetLayerNotifier;
class AppIconStudioController;
class StudioFrameController;
class ViewportNotifier;
class DocumentSessionManager;

struct CommandContext {
    EditorDocumentNotifier* document = nullptr;
    SelectionNotifier* selection = nullptr;
    SelectionMaskNotifier* selectionMask = nullptr;
    SelectionTargetLayerNotifier* selectionTargetLayer = nullptr;
    AppIconStudioController* appIconStudio = nullptr;
    StudioFrameController* studioFrame = nullptr;
    ViewportNotifier* viewport = nullptr;
    DocumentSessionManager* pages = nullptr;

    bool operator==(const CommandContext&) const = default;
};

}  // namespace vd
