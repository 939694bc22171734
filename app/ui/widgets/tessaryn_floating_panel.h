// Non-modal tool panels inside the window: one per id, cascading down and to the left, moved
// by their title bar, resized from their corners, the size remembered per id for the process. A
// panel takes the keyboard when it opens; Escape closes it as its close button does.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "ui/widgets/floating_panel_geometry.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

namespace vd {

class ProviderContainer;
class TessarynDialogCloseButton;
class TessarynEdgeLight;
class ShadowUnderlay;

struct FloatingPanelSpec {
    QString id;
    QString title;
    double height = 620;
    double minHeight = 420;
    double minWidth = 380;
    double width = 460;
};

class FloatingPanelShell : public QWidget {
    Q_OBJECT
  public:
    // The shadow is an underlay, so the panel's widget covers only the card.
    static constexpr int shadowMargin = 0;

    FloatingPanelShell(ProviderContainer& container, const QString& title, FloatingPanelGeometry geometry,
                       std::function<void()> onClose, std::function<void(double, double)> onResized);
    void setBody(QWidget* body);
    // Once the panel is in the overlay: its shadow goes beneath it.
    void attachShadow();
    // Lays the panel out for the window size (its parent's).
    void place();
    // The card's rectangle in the parent's coordinates.
    QRect cardGeometry() const;
    const FloatingPanelGeometry& geometry() const { return _geometry; }
    TessarynDialogCloseButton* closeButton() const { return _close; }

    // Drags, as the header and corner handles drive them.
    void moveBy(const QPointF& delta);
    void resizeStart();
    void resizeBy(PanelCorner corner, const QPointF& delta);
    void resizeEnd();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QSizeF windowSize() const;
    QPointF shownPos() const;

    FloatingPanelGeometry _geometry;
    std::optional<QPointF> _pos;
    TessarynPalette _palette;
    QWidget* _card;
    QWidget* _header;
    QWidget* _bodyHolder;
    TessarynEdgeLight* _edgeLight;
    TessarynDialogCloseButton* _close;
    std::function<void()> _onClose;
    std::function<void(double, double)> _onResized;
    QPointF _dragLast;
    QPointer<ShadowUnderlay> _shadow;
};

class TessarynFloatingPanel {
  public:
    // A close interceptor gets the closing to run (or not): a body asks before it goes.
    using CloseInterceptor = std::function<void(std::function<void()> close)>;

    // Opens the panel of spec.id over context's window, closing an open one of that id first.
    // body gets the close function of this panel.
    static FloatingPanelShell* show(QWidget* context, ProviderContainer& container, const FloatingPanelSpec& spec,
                                    const std::function<QWidget*(std::function<void()> close)>& body);
    // Closes the panel of id (and drops its interceptor); nothing when none is open.
    static void close(const QString& id);
    static void setCloseInterceptor(const QString& id, CloseInterceptor interceptor);
    static bool isOpen(const QString& id);
    // The size remembered for id, when a resize ended.
    static std::optional<QSizeF> rememberedSize(const QString& id);
    static void forgetSizes();

  private:
    static std::map<QString, QPointer<FloatingPanelShell>>& entries();
    static std::map<QString, QSizeF>& sizes();
    static std::map<QString, CloseInterceptor>& interceptors();
};

}  // namespace vd
