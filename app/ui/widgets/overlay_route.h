// A modal route in the overlay: a barrier over the whole target that takes every press, with
// the route's content centred on it. The barrier closes the route on a tap and Escape closes it
// when the route is dismissible. Closing hands the result (none for a dismissal) to whoever
// waits, once, and deletes the route.
#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

namespace vd {

class OverlayHost;

// An int property of route content: its transparent margin, where presses count as the barrier's.
inline constexpr const char* kBarrierMarginProperty = "vd_barrier_margin";

struct OverlayRouteOptions {
    uint32_t barrierColor = 0x80000000u;  // black at 50 %
    bool barrierDismissible = true;
};

class OverlayRoute : public QWidget {
    Q_OBJECT
  public:
    // Inserts a route holding content (which it takes over; may be set later) into host.
    static OverlayRoute* push(OverlayHost& host, QWidget* content, OverlayRouteOptions options,
                              std::function<void(std::optional<QVariant>)> onClosed);

    // The route whose content holds widget, or nullptr.
    static OverlayRoute* of(const QWidget* widget);

    // Closes the route with result; later calls do nothing.
    void pop(std::optional<QVariant> result = std::nullopt);
    bool isClosed() const { return _closed; }
    QWidget* content() const { return _content; }
    // Replaces the content (deleting the old one).
    void setContent(QWidget* content);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    OverlayRoute(QWidget* content, OverlayRouteOptions options, std::function<void(std::optional<QVariant>)> onClosed);
    void placeContent();

    QWidget* _content;
    OverlayRouteOptions _options;
    std::function<void(std::optional<QVariant>)> _onClosed;
    QPointer<QWidget> _focusBefore;
    bool _closed = false;
};

}  // namespace vd
