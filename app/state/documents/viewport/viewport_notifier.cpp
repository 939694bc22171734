/*
 * Holds the viewport state and routes changes along two paths. Immediate changes go through set,
 * which stops a running animation first; page focus goes through animateTo, whose animator writes
 * frames back with setState. The animator is created on first use and dropped on disposal.
 */
#include "state/documents/viewport/viewport_notifier.h"

#include "state/documents/document/editor_document_notifier.h"

namespace vd {

const NotifierProvider<ViewportNotifier> viewportProvider;

ViewportState ViewportNotifier::build(Ref& ref) {
    ref.onDispose([this] {
        if (_animator) _animator->dispose();
        _animator.reset();
    });
    ref.listen(editorDocumentProvider, [this](const EditorDocumentState& previous, const EditorDocumentState& next) {
        // Sizes are compared by component because QSizeF's operator== is approximate; other
        // document edits leave the user's pan and zoom alone.
        if (previous.canvasSize.width() == next.canvasSize.width() &&
            previous.canvasSize.height() == next.canvasSize.height())
            return;
        fitToScreen(next.canvasSize);
    });
    return {};
}

void ViewportNotifier::fitToScreen(QSizeF canvasSize) {
    set(fittedFor(state(), canvasSize, ViewportFitScope::activePage));
}

void ViewportNotifier::focusPageAnimated(QPointF pageOrigin, QSizeF pageSize) {
    const ViewportState base = zoomBase();
    animateTo(base, pannedToPage(base, pageOrigin, pageSize));
}

void ViewportNotifier::setActivePageOrigin(QPointF origin) {
    set(state().copyWith(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, origin));
}

void ViewportNotifier::restore(const ViewportState& saved, std::optional<QSizeF> viewportSize) {
    const QSizeF size = viewportSize.value_or(state().viewportSize);
    set(saved.copyWith(std::nullopt, std::nullopt, size));
    // Runs after the new pane size is stored, since fitToScreen fits to the size held in state().
    if (saved.viewportSize.width() != size.width() || saved.viewportSize.height() != size.height())
        fitToScreen(ref().read(editorDocumentProvider).canvasSize);
}

void ViewportNotifier::set(ViewportState next) {
    if (_animator) _animator->stop();
    setState(std::move(next));
}

void ViewportNotifier::animateTo(const ViewportState& base, const ViewportState& target) {
    // The base is the running animation's target if there is one, so a repeated request for the
    // same page lets that animation continue. The motion itself starts from state(), the view now
    // shown, to avoid a jump.
    if (target == base) return;
    animator().animate(state(), target);
}

ViewportAnimator& ViewportNotifier::animator() {
    // Uses setState rather than set, because set would stop the animation at its first frame.
    if (!_animator) _animator = makeViewportAnimator([this](const ViewportState& next) { setState(next); });
    return *_animator;
}

ViewportState ViewportNotifier::zoomBase() const {
    if (_animator)
        if (auto target = _animator->target()) return *target;
    return state();
}

}  // namespace vd
