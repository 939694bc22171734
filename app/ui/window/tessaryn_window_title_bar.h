// The window's own title bar: the window has no system frame, so this 28-point strip carries the
// close, minimise and maximise buttons in its leading 78-point gap, moves the window when dragged,
// maximises or restores it on a double click, and shows the "Update" pill while an application
// update is offered. It shows no title text of its own.
#pragma once

#include "core/theme/tessaryn_palette.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace vd {

class ProviderContainer;
class WindowManager;

// The three window buttons, drawn as small coloured dots.
class WindowButtons : public QWidget {
    Q_OBJECT
  public:
    explicit WindowButtons(WindowManager& window, QWidget* parent = nullptr);
    enum class Button { close, minimize, maximize };
    // Centre of each dot in local coordinates.
    static QPoint centerOf(Button button);
    QSize sizeHint() const override { return {78, 28}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    WindowManager& _window;
    bool _hovered = false;
};

// The "Update" pill: empty while no update is offered.
class UpdateTitleButton : public QWidget {
    Q_OBJECT
  public:
    UpdateTitleButton(ProviderContainer& container, std::function<void()> onApply, QWidget* parent = nullptr);
    // The offered version, none when no update is offered.
    void setOffer(std::optional<QString> version);
    const std::optional<QString>& offer() const { return _offer; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    std::function<void()> _onApply;
    std::optional<QString> _offer;
    TessarynPalette _palette;
    bool _hovered = false;
};

class TessarynWindowTitleBar : public QWidget {
    Q_OBJECT
  public:
    static constexpr int barHeight = 28;
    static constexpr int trafficLightGap = 78;
    static constexpr int updateTrailingGap = 4;

    TessarynWindowTitleBar(ProviderContainer& container, WindowManager& window, QWidget* child,
                           std::function<void()> onApplyUpdate, QWidget* parent = nullptr);

    bool isFullScreen() const { return _fullScreen; }
    int leadingGap() const;
    int trailingGap() const;
    UpdateTitleButton* updateButton() const { return _update; }
    // What a double click does: restore a maximised window, maximise any other.
    void handleDoubleClick();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void relayout();

    WindowManager& _window;
    TessarynPalette _palette;
    bool _fullScreen = false;
    QWidget* _leading = nullptr;
    WindowButtons* _buttons = nullptr;
    UpdateTitleButton* _update = nullptr;
    QWidget* _trailing = nullptr;
};

}  // namespace vd
