/*
 * Keeps each pane's rectangle and session in two separate lists and finds a session's size by
 * joining them on the pane id. The lists may be filled in either order.
 */
#include "state/sessions/canvas_pane_geometry.h"

#include <algorithm>

namespace vd {
namespace {

template <typename Value>
void put(std::vector<std::pair<std::string, Value>>& entries, const std::string& key, Value value) {
    // Updating in place keeps the pane's position: after entering a, then b, then a again, a still
    // comes first.
    const auto found = std::ranges::find(entries, key, &std::pair<std::string, Value>::first);
    if (found != entries.end()) {
        found->second = std::move(value);
    } else {
        entries.emplace_back(key, std::move(value));
    }
}

}  // namespace

CanvasPaneGeometry& CanvasPaneGeometry::instance() {
    static CanvasPaneGeometry geometry;
    return geometry;
}

void CanvasPaneGeometry::setRect(const std::string& paneId, QRectF rect) {
    put(_rects, paneId, rect);
}

void CanvasPaneGeometry::setSession(const std::string& paneId, const std::string& sessionId) {
    put(_sessions, paneId, sessionId);
}

void CanvasPaneGeometry::removePane(const std::string& paneId) {
    std::erase_if(_rects, [&](const auto& entry) { return entry.first == paneId; });
    std::erase_if(_sessions, [&](const auto& entry) { return entry.first == paneId; });
}

std::optional<QSizeF> CanvasPaneGeometry::sizeForSession(const std::string& sessionId) const {
    const auto pane = std::ranges::find(_sessions, sessionId, &std::pair<std::string, std::string>::second);
    if (pane == _sessions.end()) return std::nullopt;
    const auto rect = std::ranges::find(_rects, pane->first, &std::pair<std::string, QRectF>::first);
    // No second pane is tried: if a and b show the session and only b has a rectangle, the answer
    // is still none.
    if (rect == _rects.end()) return std::nullopt;
    return rect->second.size();
}

}  // namespace vd
