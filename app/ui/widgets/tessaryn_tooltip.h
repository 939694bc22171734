// A small bubble with a text (and optionally a key cap) shown next to a control after the
// pointer has rested on it. The bubble floats in the overlay, follows the control, never takes
// the pointer and goes as soon as the control is pressed; it comes back only after the pointer
// has left and entered again.
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "ui/widgets/tooltip_placement.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace vd {

class ProviderContainer;

class TooltipBubble : public QWidget {
    Q_OBJECT
  public:
    // Room around the box for its shadow.
    static constexpr int shadowMargin = 20;

    TooltipBubble(ProviderContainer& container, QString message, std::optional<QString> shortcut);
    // Size of the box itself, without the shadow margin.
    QSize boxSize() const;
    const QString& message() const { return _message; }
    void setTexts(QString message, std::optional<QString> shortcut);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TessarynPalette _palette;
    QString _message;
    std::optional<QString> _shortcut;
};

class TessarynTooltip : public QObject {
    Q_OBJECT
  public:
    static constexpr int defaultDelayMs = 400;

    // Watches child (and is owned by it); the bubble appears in child's overlay host.
    TessarynTooltip(QWidget* child, ProviderContainer& container, QString message,
                    std::optional<QString> shortcut = std::nullopt, TooltipPlacement placement = TooltipPlacement::top,
                    int delayMs = defaultDelayMs);
    ~TessarynTooltip() override;

    void setMessage(QString message, std::optional<QString> shortcut = std::nullopt);
    bool isShowing() const { return _bubble && _bubble->isVisible(); }
    bool isSuppressed() const { return _suppressed; }
    TooltipBubble* bubble() const { return _bubble; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void show();
    void hide();
    void follow();
    void watchAncestors();

    QPointer<QWidget> _child;
    ProviderContainer& _container;
    QString _message;
    std::optional<QString> _shortcut;
    TooltipPlacement _placement;
    QTimer _timer;
    QPointer<TooltipBubble> _bubble;
    std::vector<QPointer<QWidget>> _watchedAncestors;
    bool _suppressed = false;
};

}  // namespace vd
