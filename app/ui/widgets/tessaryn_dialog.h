// Modal dialogs: a centred card with a title and a close button, the caller's body and an
// optional row of equal-width actions, over a dimmed barrier in the overlay; and the yes/no
// confirmation built on it. Results arrive through a callback once the dialog has closed:
// none when it was dismissed (barrier, Escape, close button).
#pragma once

#include "core/theme/tessaryn_palette.h"
#include "ui/widgets/overlay_route.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace vd {

class ProviderContainer;
class TessarynBrandText;
class TessarynEdgeLight;
class TessarynPressable;

struct TessarynDialogAction {
    QString label;
    std::function<void()> onPressed;
    bool isPrimary = false;
};

struct TessarynDialogOptions {
    std::vector<TessarynDialogAction> actions;
    bool barrierDismissible = true;
    bool bleed = false;
    double width = 360;
};

// A call to action when primary, else a secondary button, with the dialog metrics.
TessarynPressable* makeTessarynDialogButton(ProviderContainer& container, const QString& label,
                                            std::function<void()> onPressed, bool isPrimary, bool loading = false,
                                            std::optional<char32_t> icon = std::nullopt, QWidget* parent = nullptr);

class TessarynDialogCloseButton : public QWidget {
    Q_OBJECT
  public:
    TessarynDialogCloseButton(ProviderContainer& container, std::function<void()> onTap, QWidget* parent = nullptr);
    bool isHovered() const { return _hovered; }

  protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    std::function<void()> _onTap;
    TessarynPalette _palette;
    bool _hovered = false;
};

// The dialog's card. Keeps a transparent margin around the card for its shadow.
class TessarynDialogShell : public QWidget {
    Q_OBJECT
  public:
    static constexpr int shadowMargin = 72;

    TessarynDialogShell(ProviderContainer& container, const QString& title,
                        const std::vector<TessarynDialogAction>& actions, double width, bool bleed, QWidget* body,
                        std::function<void()> onClose);
    QRect cardRect() const;
    TessarynBrandText* titleText() const { return _title; }
    TessarynDialogCloseButton* closeButton() const { return _close; }
    const std::vector<TessarynPressable*>& actionButtons() const { return _buttons; }
    const TessarynPalette& palette() const { return _palette; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    TessarynPalette _palette;
    TessarynBrandText* _title = nullptr;
    TessarynDialogCloseButton* _close = nullptr;
    QWidget* _card;
    TessarynEdgeLight* _edgeLight = nullptr;
    std::vector<TessarynPressable*> _buttons;
};

// Shows a dialog over context's window (which must have an overlay host). builder makes the
// body and may keep the route to close it with a result. Returns the route (or nullptr without
// a host, after calling onClosed with none).
OverlayRoute* showTessarynDialog(QWidget* context, ProviderContainer& container, const QString& title,
                                 const std::function<QWidget*(OverlayRoute& route)>& builder,
                                 TessarynDialogOptions options, std::function<void(std::optional<QVariant>)> onClosed);

// true: confirmed, false: cancelled, none: closed any other way.
OverlayRoute* showTessarynConfirmNullable(QWidget* context, ProviderContainer& container, const QString& title,
                                          const QString& message, const QString& confirmLabel,
                                          const QString& cancelLabel,
                                          std::function<void(std::optional<bool>)> onResult);
// As above, with none turned into false.
OverlayRoute* showTessarynConfirm(QWidget* context, ProviderContainer& container, const QString& title,
                                  const QString& message, const QString& confirmLabel,
                                  std::function<void(bool)> onResult,
                                  const QString& cancelLabel = QStringLiteral("Cancel"));

// The body text of confirmations: plain text in the muted colour, 13 px, line height 1.5.
TessarynBrandText* makeDialogMessage(ProviderContainer& container, const QString& message);

}  // namespace vd
