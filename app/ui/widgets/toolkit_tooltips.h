// The toolkit's own tooltips (a widget's toolTip()) shown in the theme's look instead of the
// toolkit's box: after the pointer has rested 500 ms on the widget, a bubble in the window's
// overlay, 8 px below the widget (above it when there is no room, beside it when neither side has),
// kept inside the window. It goes when the pointer leaves or presses, and comes back only after the
// pointer left and came back. Windows without an overlay keep the toolkit's tooltip in the theme's palette.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace vd {

class ProviderContainer;

class ToolkitTooltipBubble : public QWidget {
    Q_OBJECT
  public:
    ToolkitTooltipBubble(ProviderContainer& container, QString text);
    void setText(QString text);
    const QString& text() const { return _text; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    uint32_t _fill = 0;
    uint32_t _ink = 0;
    QString _text;
};

// Where a bubble of size `bubble` goes for a widget occupying `widget`, both in the coordinates of
// a window area `bounds`: centred 8 px below, above when below has no room, beside it when neither
// has; moved inside `bounds`, never over the widget.
QRect toolkitTooltipRect(const QRect& widget, const QSize& bubble, const QRect& bounds);

class ToolkitTooltips : public QObject {
    Q_OBJECT
  public:
    static constexpr int delayMs = 500;

    // Filters the whole application's events from now on; container gives the theme (a second
    // call only changes the container).
    static void install(ProviderContainer& container);
    // The bubble shown now, or nullptr.
    static ToolkitTooltipBubble* shown();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit ToolkitTooltips(ProviderContainer& container);
    void arm(QWidget* target);
    void show();
    void hide();

    ProviderContainer* _container;
    QTimer _timer;
    QPointer<QWidget> _target;
    QPointer<ToolkitTooltipBubble> _bubble;
    bool _suppressed = false;
};

}  // namespace vd
