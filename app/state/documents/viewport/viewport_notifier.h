// The holder of the viewport: immediate changes stop a running animation; animated page focus
// chains from where the view is heading.
#pragma once

#include "framework/providers/providers.h"
#include "state/documents/viewport/viewport_animator.h"
#include "state/documents/viewport/viewport_state.h"

#include <memory>

namespace vd {

class ViewportNotifier : public Notifier<ViewportState> {
  public:
    // Refits whenever the active document's canvas size changes.
    ViewportState build(Ref& ref) override;

    void fitToScreen(QSizeF canvasSize);
    void focusPageAnimated(QPointF pageOrigin, QSizeF pageSize);
    void setActivePageOrigin(QPointF origin);
    // Keeps the saved pan and zoom when the pane still has the saved size; refits otherwise.
    void restore(const ViewportState& saved, std::optional<QSizeF> viewportSize = std::nullopt);

  private:
    void set(ViewportState next);
    void animateTo(const ViewportState& base, const ViewportState& target);
    ViewportAnimator& animator();
    ViewportState zoomBase() const;

    std::unique_ptr<ViewportAnimator> _animator;
};

extern const NotifierProvider<ViewportNotifier> viewportProvider;

}  // namespace vd
