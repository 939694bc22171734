// The holder of the active page's document. Every write goes through setState, which sets the
// scope's global light and applies text wrap.
#pragma once

#include "framework/lifetime/subscription.h"
#include "framework/providers/providers.h"
#include "layers/document/editor_document_state.h"

#include <functional>
#include <optional>

namespace vd {

class EditorDocumentNotifier : public Notifier<EditorDocumentState> {
  public:
    EditorDocumentState build(Ref& ref) override;

    // Hides the base setter so that every write through this holder takes the steps above.
    void setState(EditorDocumentState next);
    // Clears the whole layer effect cache, then sets the state (also when it is equal).
    void replaceState(EditorDocumentState next);
    // Nothing when the name is the current one.
    void setName(const std::string& name);
    // `visibilityFor` answers true, false or none (keep) for a layer; groups are rebuilt and
    // their effect cache entries dropped. Records no undo step.
    void applyVisibility(const std::function<std::optional<bool>(const EditorLayer& layer)>& visibilityFor);

  private:
    void refreshTextWrap();

    Subscription _textWrapSubscription;
};

extern const NotifierProvider<EditorDocumentNotifier> editorDocumentProvider;

}  // namespace vd
