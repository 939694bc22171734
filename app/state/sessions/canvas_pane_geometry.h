// Where each canvas pane sits on screen and which document session it shows, so the session
// manager can restore a session's pan and zoom for the size of the pane that will show it.
#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vd {

class CanvasPaneGeometry {
  public:
    static CanvasPaneGeometry& instance();

    void setRect(const std::string& paneId, QRectF rect);
    void setSession(const std::string& paneId, const std::string& sessionId);
    void removePane(const std::string& paneId);

    // The rectangle's size of the first pane (in the order panes were entered) showing
    // sessionId; none when no pane shows it or that pane has no rectangle yet.
    std::optional<QSizeF> sizeForSession(const std::string& sessionId) const;

  private:
    // Kept in insertion order: the first pane entered wins when two show one session.
    std::vector<std::pair<std::string, QRectF>> _rects;
    std::vector<std::pair<std::string, std::string>> _sessions;
};

}  // namespace vd
