/*
 * Computes pan and zoom for the viewport without side effects: each function takes a state and
 * returns a changed copy. Fitting prefers the active studio frame, then falls back to the whole
 * canvas, widened by the display gaps when a spread is present. Both routes share the ratio,
 * margin and zoom limits, and build their result through copyWith.
 */
#include "state/documents/viewport/viewport_state.h"

#include "framework/values/hash_combine.h"

#include <algorithm>
#include <cmath>

namespace vd {

namespace {

// Exact on purpose: QPointF's operator== is approximate and would treat slightly different pans as
// equal.
bool samePoint(QPointF a, QPointF b) {
    return a.x() == b.x() && a.y() == b.y();
}

// Both sides must be zero. A pane with one zero side is still fitted: its ratio is 0, which
// fittedZoom raises to kMinZoom.
bool paneIsZero(const ViewportState& state) {
    return state.viewportSize.width() == 0 && state.viewportSize.height() == 0;
}

// The smaller quotient; when either is NaN, the second.
double fitRatio(double first, double second) {
    if (std::isnan(first) || std::isnan(second)) return second;
    return std::min(first, second);
}

double fittedZoom(double ratio) {
    // The margin is applied before the limits: a ratio of 0.5 gives 0.416, while 100 gives 83.2
    // and is cut to 64.
    return std::clamp(ratio * ViewportState::kFitMargin, ViewportState::kMinZoom, ViewportState::kMaxZoom);
}

}  // namespace

std::string toString(ZoomMode) {
    return "ZoomMode.fitToScreen";
}

std::string toString(ViewportFitScope scope) {
    return scope == ViewportFitScope::activePage ? "ViewportFitScope.activePage" : "ViewportFitScope.allPages";
}

// An absent argument keeps the current value, so passing nullopt cannot empty an optional member;
// the clear flags exist for that. Each flag is handled after its value, which is what lets it win.
ViewportState ViewportState::copyWith(std::optional<QPointF> newPan, std::optional<double> newZoom,
                                      std::optional<QSizeF> newViewportSize, std::optional<ZoomMode>,
                                      std::optional<StudioSpread> newStudioSpread,
                                      std::optional<QPointF> newActivePageOrigin,
                                      std::optional<int> newActiveStudioFrame, std::optional<int> newStudioWorkingFrame,
                                      bool clearStudioSpread, bool clearActivePageOrigin, bool clearActiveStudioFrame,
                                      bool clearStudioWorkingFrame) const {
    ViewportState copy = *this;
    if (newPan) copy.pan = *newPan;
    if (newZoom) copy.zoom = *newZoom;
    if (newViewportSize) copy.viewportSize = *newViewportSize;
    copy.mode = ZoomMode::fitToScreen;
    if (newStudioSpread) copy.studioSpread = newStudioSpread;
    if (clearStudioSpread) copy.studioSpread.reset();
    if (newActivePageOrigin) copy.activePageOrigin = *newActivePageOrigin;
    if (clearActivePageOrigin) copy.activePageOrigin = QPointF();
    if (newActiveStudioFrame) copy.activeStudioFrame = newActiveStudioFrame;
    if (clearActiveStudioFrame) copy.activeStudioFrame.reset();
    if (newStudioWorkingFrame) copy.studioWorkingFrame = newStudioWorkingFrame;
    if (clearStudioWorkingFrame) copy.studioWorkingFrame.reset();
    return copy;
}

bool ViewportState::operator==(const ViewportState& other) const {
    // The mode is not compared; ZoomMode has a single enumerator, so it cannot tell two states
    // apart.
    return samePoint(pan, other.pan) && zoom == other.zoom && viewportSize.width() == other.viewportSize.width() &&
           viewportSize.height() == other.viewportSize.height() && studioSpread == other.studioSpread &&
           samePoint(activePageOrigin, other.activePageOrigin) && activeStudioFrame == other.activeStudioFrame &&
           studioWorkingFrame == other.studioWorkingFrame;
}

size_t ViewportState::hash() const {
    size_t seed = hashCombine(hashDouble(pan.x()), hashDouble(pan.y()));
    seed = hashCombine(seed, hashDouble(zoom));
    seed = hashCombine(seed, hashDouble(viewportSize.width()));
    seed = hashCombine(seed, hashDouble(viewportSize.height()));
    seed = hashCombine(seed, static_cast<size_t>(mode));
    // Optional members hash to 0 when absent and to their hash plus 1 when present, so frame 0
    // differs from no frame where std::hash maps 0 to 0.
    seed = hashCombine(seed, studioSpread ? studioSpread->hash() + 1 : 0);
    seed = hashCombine(seed, hashCombine(hashDouble(activePageOrigin.x()), hashDouble(activePageOrigin.y())));
    seed = hashCombine(seed, activeStudioFrame ? std::hash<int>{}(*activeStudioFrame) + 1 : 0);
    return hashCombine(seed, studioWorkingFrame ? std::hash<int>{}(*studioWorkingFrame) + 1 : 0);
}

ViewportState fittedFor(const ViewportState& state, QSizeF canvasSize, ViewportFitScope scope) {
    if (paneIsZero(state)) return state;
    if (canvasSize.width() <= 0 || canvasSize.height() <= 0) return state;
    // Only an activePage fit may settle on a single studio frame; an allPages fit goes on to the
    // whole canvas.
    if (scope == ViewportFitScope::activePage)
        if (auto framed = fittedForStudioFrame(state, canvasSize.height())) return *framed;
    const double width =
        state.studioSpread ? state.studioSpread->displayWidthFor(canvasSize.width()) : canvasSize.width();
    // The tighter side decides. A 1000 x 800 pane and a 500 x 800 canvas without a spread give 2
    // and 1, so the zoom is 0.832. With the origin at zero the pan is (-250, -400), the negated
    // canvas centre.
    const double ratio =
        fitRatio(state.viewportSize.width() / width, state.viewportSize.height() / canvasSize.height());
    const QPointF origin = scope == ViewportFitScope::activePage ? state.activePageOrigin : QPointF();
    const QPointF pan(-(origin.x() + width / 2), -(origin.y() + canvasSize.height() / 2));
    return state.copyWith(pan, fittedZoom(ratio));
}

std::optional<ViewportState> fittedForStudioFrame(const ViewportState& state, double canvasHeight) {
    // None tells fittedFor to carry on with the canvas fit, so a missing spread or frame index is
    // an ordinary case.
    if (paneIsZero(state) || !state.studioSpread || !state.activeStudioFrame) return std::nullopt;
    const double frameWidth = state.studioSpread->frameWidth;
    if (frameWidth <= 0 || canvasHeight <= 0) return std::nullopt;
    const double ratio = fitRatio(state.viewportSize.width() / frameWidth, state.viewportSize.height() / canvasHeight);
    const double index = *state.activeStudioFrame;
    // Frames advance by their width plus the gap. With width 100 and index 2, the frame starts at
    // 360 and its centre is at 410, so the pan's x is -410. The active page origin plays no part
    // here.
    const QPointF pan(-(index * (StudioSpread::kGap + frameWidth) + frameWidth / 2), -(canvasHeight / 2));
    return state.copyWith(pan, fittedZoom(ratio));
}

ViewportState pannedToPage(const ViewportState& state, QPointF pageOrigin, QSizeF pageSize) {
    // A 400 x 600 page at (0, 1000) gives a pan of (-200, -1300). The origin is stored along with
    // it, so a later activePage canvas fit centres on the same page.
    const QPointF pan(-(pageSize.width() / 2 + pageOrigin.x()), -(pageSize.height() / 2 + pageOrigin.y()));
    return state.copyWith(pan, std::nullopt, std::nullopt, std::nullopt, std::nullopt, pageOrigin);
}

}  // namespace vd
