// How the editor canvas shows the active page: pan and zoom, the pane's size, the active page's
// origin among the stacked pages and an optional row of studio frames. A fitted view shows the
// document point -pan at the pane's centre, scaled by zoom.
#pragma once

#include "state/documents/studio_frame/studio_frame_state.h"

#include <QPointF>
#include <QSizeF>

#include <cstddef>
#include <optional>
#include <string>

namespace vd {

enum class ZoomMode { fitToScreen };
enum class ViewportFitScope { activePage, allPages };

// "ZoomMode.fitToScreen", "ViewportFitScope.activePage".
std::string toString(ZoomMode mode);
std::string toString(ViewportFitScope scope);

struct ViewportState {
    static constexpr double kFitMargin = 0.832;
    static constexpr double kMinZoom = 0.01;
    static constexpr double kMaxZoom = 64;

    QPointF pan{};
    double zoom = 1.0;
    QSizeF viewportSize{0, 0};  // zero: the pane is not laid out yet, so nothing fits
    ZoomMode mode = ZoomMode::fitToScreen;
    std::optional<StudioSpread> studioSpread{};
    QPointF activePageOrigin{};
    std::optional<int> activeStudioFrame{};
    std::optional<int> studioWorkingFrame{};

    // `mode` is accepted and has no effect. A clear flag wins over a value given for its member;
    // clearActivePageOrigin gives the zero offset.
    ViewportState copyWith(std::optional<QPointF> pan = std::nullopt, std::optional<double> zoom = std::nullopt,
                           std::optional<QSizeF> viewportSize = std::nullopt,
                           std::optional<ZoomMode> mode = std::nullopt,
                           std::optional<StudioSpread> studioSpread = std::nullopt,
                           std::optional<QPointF> activePageOrigin = std::nullopt,
                           std::optional<int> activeStudioFrame = std::nullopt,
                           std::optional<int> studioWorkingFrame = std::nullopt, bool clearStudioSpread = false,
                           bool clearActivePageOrigin = false, bool clearActiveStudioFrame = false,
                           bool clearStudioWorkingFrame = false) const;

    // Exact comparison (NaN zoom is unequal to itself).
    bool operator==(const ViewportState& other) const;
    size_t hash() const;
};

// The state fitted to the canvas; the same state when the pane or the canvas has no size.
ViewportState fittedFor(const ViewportState& state, QSizeF canvasSize, ViewportFitScope scope);
// The state fitted to its active studio frame, or none when the rule does not apply.
std::optional<ViewportState> fittedForStudioFrame(const ViewportState& state, double canvasHeight);
// The page centred without changing the zoom; activePageOrigin becomes the origin.
ViewportState pannedToPage(const ViewportState& state, QPointF pageOrigin, QSizeF pageSize);

}  // namespace vd
