/*
 * Shows movable, resizable panels over a window, at most one registered per id.
 * TessarynFloatingPanel::show closes an earlier panel of the id, works out the starting geometry
 * and inserts a shell into the overlay host. The shell turns drags on its header and corners into
 * a new position or size, which place() applies to the widgets. The close button and Escape run
 * one shared close function, which first gives a registered interceptor its say. Static maps hold
 * open panels, remembered sizes and interceptors for the whole process, without locks, so they
 * belong to the GUI thread.
 */
#include "ui/widgets/tessaryn_floating_panel.h"
#include "ui/widgets/tour_anchor_registry.h"

#include "core/theme/app_theme_notifier.h"
#include "framework/widgets_binding/widget_binding.h"
#include "state/services/feature_use_recorder.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/overlay_host.h"
#include "ui/widgets/shadow_underlay.h"
#include "ui/widgets/tessaryn_brand_text.h"
#include "ui/widgets/tessaryn_dialog.h"
#include "ui/widgets/tessaryn_edge_light.h"
#include "ui/widgets/tessaryn_tooltip.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vd {

namespace {

constexpr double kRadius = 16;

std::vector<BoxShadow> panelShadows(const TessarynPalette& palette) {
    return {palette.isDark() ? BoxShadow{0x80000000u, QPointF(0, 16), 48, 0}
                             : BoxShadow{0x29000000u, QPointF(0, 10), 32, 0}};
}

// A 16 px corner square that resizes the panel; the bottom-right one draws a grip.
class CornerHandle : public QWidget {
  public:
    // The handle keeps a plain reference to the shell; that holds because it is a child of the
    // shell's card and is destroyed with it.
    CornerHandle(FloatingPanelShell& shell, PanelCorner corner, QWidget* parent)
        : QWidget(parent), _shell(shell), _corner(corner) {
        setFixedSize(16, 16);
        const bool falling = corner == PanelCorner::topLeft || corner == PanelCorner::bottomRight;
        setCursor(falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor);
    }
    PanelCorner corner() const { return _corner; }
    void setGripColor(uint32_t color) {
        _grip = color;
        update();
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        // Global coordinates are needed because resizing moves the handle itself, which would
        // shift local positions under a resting pointer.
        _last = event->globalPosition();
        _shell.resizeStart();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPointF now = event->globalPosition();
        // Passes on the step since the last event, not the distance from the press. Without mouse
        // tracking, moves arrive only while a button is held, so _last has been set by a press.
        _shell.resizeBy(_corner, now - _last);
        _last = now;
    }
    void mouseReleaseEvent(QMouseEvent*) override { _shell.resizeEnd(); }
    void paintEvent(QPaintEvent*) override {
        if (_corner != PanelCorner::bottomRight) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(argbColor(_grip), 1.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Three parallel strokes growing away from the corner: d = 4 runs from (12, 13) to (13,
        // 12), d = 12 from (4, 13) to (13, 4).
        for (const double d : {4.0, 8.0, 12.0}) painter.drawLine(QPointF(16 - d, 13), QPointF(13, 16 - d));
    }

  private:
    FloatingPanelShell& _shell;
    PanelCorner _corner;
    uint32_t _grip = 0;
    QPointF _last;
};

}  // namespace

// onClose is copied for Escape and later moved into the close button, so both do the same. The
// shell starts without parent, position or shadow; show() must insert it, attach the shadow and
// call place().
FloatingPanelShell::FloatingPanelShell(ProviderContainer& container, const QString& title,
                                       FloatingPanelGeometry geometry, std::function<void()> onClose,
                                       std::function<void(double, double)> onResized)
    : _geometry(geometry), _onClose(onClose), _onResized(std::move(onResized)) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    _card = new QWidget(this);
    _edgeLight = new TessarynEdgeLight(_card, kRadius);
    auto* column = new QVBoxLayout(_card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _header = new QWidget(_card);
    _header->setCursor(Qt::ArrowCursor);
    auto* row = new QHBoxLayout(_header);
    row->setContentsMargins(24, 20, 16, 14);
    ThemeTextStyle titleStyle;
    titleStyle.fontSize = 15;
    titleStyle.fontWeight = 600;
    titleStyle.letterSpacing = 0.3;
    auto* titleText = new TessarynBrandText(title, titleStyle, _header);
    titleText->setMaxLines(1);
    titleText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    new TessarynTooltip(titleText, container, title, std::nullopt, TooltipPlacement::bottom);
    row->addWidget(titleText, 1);
    _close = new TessarynDialogCloseButton(container, std::move(onClose), _header);
    row->addWidget(_close);
    column->addWidget(_header);
    _bodyHolder = new QWidget(_card);
    auto* bodyBox = new QVBoxLayout(_bodyHolder);
    bodyBox->setContentsMargins(24, 0, 24, 20);
    column->addWidget(_bodyHolder, 1);
    _header->installEventFilter(this);
    // The title covers much of the header, so it is watched too; otherwise a drag could not start
    // on the text.
    titleText->installEventFilter(this);
    // The handles stay outside the card's layout, so place() has to position them. The list lets
    // the palette callback colour their grip.
    std::vector<CornerHandle*> handles;
    for (const PanelCorner corner :
         {PanelCorner::topLeft, PanelCorner::topRight, PanelCorner::bottomLeft, PanelCorner::bottomRight})
        handles.push_back(new CornerHandle(*this, corner, _card));
    _edgeLight->lower();
    watchProvider(*this, container, tessarynPaletteProvider,
                  [this, titleText, handles](const TessarynPalette& palette) {
                      _palette = palette;
                      _edgeLight->setPalette(palette);
                      ThemeTextStyle style;
                      style.color = palette.textPrimary;
                      style.fontSize = 15;
                      style.fontWeight = 600;
                      style.letterSpacing = 0.3;
                      titleText->setTextStyle(style);
                      for (CornerHandle* handle : handles) handle->setGripColor(palette.textFaint);
                      // A palette that arrives before attachShadow() finds no shadow yet;
                      // attachShadow() then starts from the stored _palette.
                      if (_shadow) _shadow->setShadows(panelShadows(palette));
                      update();
                  });
}

void FloatingPanelShell::attachShadow() {
    _shadow = new ShadowUnderlay(this, panelShadows(_palette), kRadius);
}

void FloatingPanelShell::setBody(QWidget* body) {
    if (body) _bodyHolder->layout()->addWidget(body);
}

// The fallback gives the geometry a size to work with while the shell has no parent.
QSizeF FloatingPanelShell::windowSize() const {
    return parentWidget() ? QSizeF(parentWidget()->size()) : QSizeF(800, 600);
}

// Until a drag or resize sets _pos, the default position is worked out afresh for the current
// window. The clamped result is not stored, so a panel pushed inwards by a shrinking window
// returns when the window grows.
QPointF FloatingPanelShell::shownPos() const {
    return _geometry.clampToScreen(_pos.value_or(_geometry.defaultPos(windowSize())), windowSize());
}

QRect FloatingPanelShell::cardGeometry() const {
    return _card->geometry().translated(pos());
}

// Applies the state to the widgets: the shell is larger than the card by the margin m on every
// side, and the card sits at (m, m) inside it. The height shown may differ from _geometry.height,
// which stays as it is.
void FloatingPanelShell::place() {
    const QPointF p = shownPos();
    const double h = _geometry.shownHeight(p.y(), windowSize());
    const int m = shadowMargin;
    setGeometry(int(std::round(p.x())) - m, int(std::round(p.y())) - m, int(std::round(_geometry.width)) + 2 * m,
                int(std::round(h)) + 2 * m);
    _card->setGeometry(m, m, int(std::round(_geometry.width)), int(std::round(h)));
    // The card's direct children also include header, body holder and edge light; the cast picks
    // out the handles. Raising them lets the corners win over whatever lies beneath.
    for (auto* handle : _card->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* corner = dynamic_cast<CornerHandle*>(handle)) {
            const bool left = corner->corner() == PanelCorner::topLeft || corner->corner() == PanelCorner::bottomLeft;
            const bool top = corner->corner() == PanelCorner::topLeft || corner->corner() == PanelCorner::topRight;
            corner->move(left ? 0 : _card->width() - 16, top ? 0 : _card->height() - 16);
            corner->raise();
        }
    }
}

// Starts from the position shown, not from the raw _pos. If the stored one lies outside a shrunken
// window, the drag still responds at once.
void FloatingPanelShell::moveBy(const QPointF& delta) {
    const QPointF p = shownPos();
    _pos = _geometry.clampToScreen(p + delta, windowSize());
    place();
}

// From here on the panel no longer follows the default placement, even if the press ends without a
// move.
void FloatingPanelShell::resizeStart() {
    if (!_pos) _pos = _geometry.defaultPos(windowSize());
}

void FloatingPanelShell::resizeBy(PanelCorner corner, const QPointF& delta) {
    // The position is replaced along with the size, since dragging a left or top corner has to
    // move the panel's origin while the opposite corner stays put.
    _pos = _geometry.resize(corner, delta, _pos.value_or(shownPos()), windowSize());
    place();
}

// Reported on release rather than at each step; show() passes a function that remembers the size
// for the id.
void FloatingPanelShell::resizeEnd() {
    if (_onResized) _onResized(_geometry.width, _geometry.height);
}

bool FloatingPanelShell::eventFilter(QObject*, QEvent* event) {
    // The header is the drag area; the close button takes its own presses.
    QPointF& last = _dragLast;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            last = static_cast<QMouseEvent*>(event)->globalPosition();
            return true;
        case QEvent::MouseMove: {
            const QPointF now = static_cast<QMouseEvent*>(event)->globalPosition();
            // Moves by the step since the last event: a pointer going from global x 100 to 107
            // shifts the panel by 7, before clamping. Header and title share _dragLast, which
            // works because global positions do not depend on the watched widget.
            if (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton) moveBy(now - last);
            last = now;
            return true;
        }
        default:
            return false;
    }
}

// Reached by every key a field of the body leaves alone.
void FloatingPanelShell::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && _onClose) {
        event->accept();
        // The shell survives this call, since close() hides it and leaves the deletion to the
        // event loop.
        _onClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FloatingPanelShell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    BoxDecoration decoration;
    decoration.color = _palette.background;
    decoration.borderColor = _palette.surface;
    decoration.borderRadius = kRadius;
    paintBoxDecoration(painter, QRectF(_card->geometry()), decoration);
}

// ---- registry

std::map<QString, QPointer<FloatingPanelShell>>& TessarynFloatingPanel::entries() {
    static std::map<QString, QPointer<FloatingPanelShell>> open;
    return open;
}

std::map<QString, QSizeF>& TessarynFloatingPanel::sizes() {
    static std::map<QString, QSizeF> remembered;
    return remembered;
}

std::map<QString, TessarynFloatingPanel::CloseInterceptor>& TessarynFloatingPanel::interceptors() {
    static std::map<QString, CloseInterceptor> registered;
    return registered;
}

FloatingPanelShell* TessarynFloatingPanel::show(QWidget* context, ProviderContainer& container,
                                                const FloatingPanelSpec& spec,
                                                const std::function<QWidget*(std::function<void()> close)>& body) {
    OverlayHost* host = OverlayHost::of(context);
    if (!host) return nullptr;
    if (const FeatureUseRecorder record = container.read(featureUseRecorderProvider))
        record("panel_" + spec.id.toStdString());
    // Comes before the count below, so reopening an id does not shift its own cascade. It also
    // drops the id's interceptor, which therefore has to be set after this point.
    close(spec.id);
    // Removes entries whose shell was destroyed without close(), so that they do not add to the
    // cascade: two other live panels give an offset of 64.
    std::erase_if(entries(), [](const auto& entry) { return !entry.second; });
    FloatingPanelGeometry geometry;
    geometry.cascadeOffset = 32.0 * double(entries().size());
    geometry.minWidth = spec.minWidth;
    geometry.minHeight = spec.minHeight;
    const auto remembered = sizes().find(spec.id);
    // A remembered size wins over the spec, but not over the minimum: 200 remembered with a
    // minimum of 240 gives 240.
    geometry.width = std::max(remembered != sizes().end() ? remembered->second.width() : spec.width, spec.minWidth);
    geometry.height = std::max(remembered != sizes().end() ? remembered->second.height() : spec.height, spec.minHeight);

    // The close function is needed to construct the shell and so exists before it; the shared slot
    // is filled right afterwards.
    auto guard = std::make_shared<QPointer<FloatingPanelShell>>();
    const QString id = spec.id;
    // Closes this very panel only: a close function kept from an earlier panel of the id does nothing.
    const auto closeThis = [guard, id] {
        const auto found = entries().find(id);
        if (found == entries().end() || !*guard || found->second != *guard) return;
        close(id);
    };
    const std::function<void()> closeFunction = [closeThis, id] {
        const auto interceptor = interceptors().find(id);
        if (interceptor != interceptors().end() && interceptor->second) {
            // A copy, because closing erases the map entry while the interceptor may still be
            // running. It receives closeThis, which skips the interceptor, and decides whether and
            // when to call it.
            const CloseInterceptor intercept = interceptor->second;
            intercept(closeThis);
        } else {
            closeThis();
        }
    };
    auto* shell = new FloatingPanelShell(container, spec.title, geometry, closeFunction,
                                         [id](double w, double h) { sizes()[id] = QSizeF(w, h); });
    *guard = shell;
    TourAnchorRegistry::cover(shell, id);
    // Registered before the body is built, so isOpen(id) already holds inside the builder and the
    // close function can find the panel.
    entries()[id] = shell;
    host->insert(shell, OverlayLayer::popups);
    shell->attachShadow();
    // With the shell as context object, the connection ends when the shell is destroyed.
    QObject::connect(host, &OverlayHost::resized, shell, [shell] { shell->place(); });
    shell->setBody(body(closeFunction));
    shell->place();
    // Focus on the shell lets Escape reach keyPressEvent without a click first.
    shell->setFocus(Qt::PopupFocusReason);
    return shell;
}

// Closes at once without asking the interceptor, which is dropped even if no panel is open. The
// entry goes before the widget is hidden, so isOpen() is already false by then. Deletion is
// deferred because the call may come from the panel's own close button.
void TessarynFloatingPanel::close(const QString& id) {
    interceptors().erase(id);
    const auto found = entries().find(id);
    if (found == entries().end()) return;
    QPointer<FloatingPanelShell> shell = found->second;
    entries().erase(found);
    if (shell) {
        shell->hide();
        shell->deleteLater();
    }
}

// Replaces an earlier interceptor of the id; an empty function counts as none.
void TessarynFloatingPanel::setCloseInterceptor(const QString& id, CloseInterceptor interceptor) {
    interceptors()[id] = std::move(interceptor);
}

bool TessarynFloatingPanel::isOpen(const QString& id) {
    const auto found = entries().find(id);
    return found != entries().end() && found->second;
}

std::optional<QSizeF> TessarynFloatingPanel::rememberedSize(const QString& id) {
    const auto found = sizes().find(id);
    if (found == sizes().end()) return std::nullopt;
    return found->second;
}

// Open panels keep their size; the next show() of an id starts from its spec unless a resize has
// been stored since.
void TessarynFloatingPanel::forgetSizes() {
    sizes().clear();
}

}  // namespace vd
