/*
 * Builds modal dialogs and runs them through an overlay route. showTessarynDialog pushes the route
 * first, has the builder make the body with it, and then sets the finished shell as the route's
 * content. The confirmations wrap that call and turn the route's QVariant result into a bool or
 * none. The shell arranges title, body and actions inside a card widget, but paints the card's
 * surface and shadow itself.
 */
#include "ui/widgets/tessaryn_dialog.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/widgets/box_painting.h"
#include "ui/widgets/icon_glyph.h"
#include "ui/widgets/overlay_host.h"
#include "ui/widgets/tessaryn_brand_text.h"
#include "ui/widgets/tessaryn_buttons.h"
#include "ui/widgets/tessaryn_edge_light.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace vd {

namespace {
// Shared by the painted card and the clip of the edge light, which have to follow the same curve.
constexpr double kCardRadius = 16;
}

// Both branches make the same calls on their own concrete type; the caller sees just the common
// base, so icon and busy state are set before the button is returned.
TessarynPressable* makeTessarynDialogButton(ProviderContainer& container, const QString& label,
                                            std::function<void()> onPressed, bool isPrimary, bool loading,
                                            std::optional<char32_t> icon, QWidget* parent) {
    if (isPrimary) {
        auto* button = new TessarynCtaButton(container, label, std::move(onPressed), parent);
        button->setIcon(icon);
        button->setBusy(loading);
        return button;
    }
    auto* button = new TessarynSecondaryButton(container, label, std::move(onPressed), parent);
    button->setIcon(icon);
    button->setBusy(loading);
    return button;
}

// ---- close button

TessarynDialogCloseButton::TessarynDialogCloseButton(ProviderContainer& container, std::function<void()> onTap,
                                                     QWidget* parent)
    : QWidget(parent), _onTap(std::move(onTap)) {
    setFixedSize(28, 28);
    setAccessibleName(localized(QStringLiteral("Close")));
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        update();
    });
}

void TessarynDialogCloseButton::enterEvent(QEnterEvent*) {
    _hovered = true;
    update();
}

void TessarynDialogCloseButton::leaveEvent(QEvent*) {
    _hovered = false;
    update();
}

// Accepting the press keeps it from travelling on to the parent and makes this button receive the
// matching release, even when the pointer has left it by then.
void TessarynDialogCloseButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void TessarynDialogCloseButton::mouseReleaseEvent(QMouseEvent* event) {
    // A tap counts on release and inside the square: pressing and then letting go at (30, 10),
    // outside the 28 px width, cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap) {
        // Runs a copy because the callback may close the dialog and destroy this button together
        // with _onTap. Nothing after the call may touch a member.
        const auto onTap = _onTap;
        onTap();
    }
}

void TessarynDialogCloseButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    BoxDecoration decoration;
    decoration.color = TessarynDesignTokens::inputBackgroundOf(_palette);
    decoration.borderColor = _hovered ? TessarynDesignTokens::inputHoverBorderOf(_palette) : _palette.border;
    decoration.borderRadius = 8;
    paintBoxDecoration(painter, QRectF(rect()), decoration);
    paintGlyph(painter, QRectF(rect()), glyphs::close, 14,
               argbColor(_hovered ? _palette.textSecondary : TessarynDesignTokens::faintTextOf(_palette)));
}

// ---- shell

TessarynDialogShell::TessarynDialogShell(ProviderContainer& container, const QString& title,
                                         const std::vector<TessarynDialogAction>& actions, double width, bool bleed,
                                         QWidget* body, std::function<void()> onClose) {
    setAttribute(Qt::WA_NoSystemBackground);
    // The shell is larger than its visible card by this margin on each side; the property
    // publishes that to code that sees a plain QWidget.
    setProperty(kBarrierMarginProperty, shadowMargin);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(shadowMargin, shadowMargin, shadowMargin, shadowMargin);
    _card = new QWidget(this);
    // The width is that of the card alone: 360 makes a shell of 360 + 2 * 72 = 504 px.
    _card->setFixedWidth(int(std::lround(width)));
    outer->addWidget(_card);
    _edgeLight = new TessarynEdgeLight(_card, kCardRadius);
    auto* column = new QVBoxLayout(_card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // With bleed the body gets the whole card. Title, actions and onClose go unused, so
    // titleText() and closeButton() return null and actionButtons() is empty.
    if (bleed) {
        column->addWidget(body, 1);
    } else {
        auto* header = new QHBoxLayout();
        header->setContentsMargins(24, 20, 16, 16);
        header->setSpacing(0);
        ThemeTextStyle titleStyle;
        titleStyle.fontSize = 15;
        titleStyle.fontWeight = 600;
        titleStyle.letterSpacing = 0.3;
        _title = new TessarynBrandText(title, titleStyle, _card);
        _title->setMaxLines(1);
        _title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        header->addWidget(_title, 1);
        _close = new TessarynDialogCloseButton(container, std::move(onClose), _card);
        header->addWidget(_close, 0, Qt::AlignVCenter);
        column->addLayout(header);
        auto* bodyBox = new QVBoxLayout();
        bodyBox->setContentsMargins(24, 0, 24, 16);
        bodyBox->addWidget(body);
        // The stretch gives spare height to the body, while header and action row keep theirs.
        column->addLayout(bodyBox, 1);
        if (!actions.empty()) {
            auto* row = new QHBoxLayout();
            row->setContentsMargins(24, 0, 24, 20);
            row->setSpacing(8);
            for (const TessarynDialogAction& action : actions) {
                TessarynPressable* button = makeTessarynDialogButton(container, action.label, action.onPressed,
                                                                     action.isPrimary, false, std::nullopt, _card);
                // Ignored drops the label's width hint, so the equal stretch alone sets the
                // shares. In a 360 px card two actions get (360 - 48 - 8) / 2 = 152 px each,
                // however long their labels are; a long label does not widen its button.
                button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
                _buttons.push_back(button);
                row->addWidget(button, 1);  // equal shares
            }
            column->addLayout(row);
        }
    }
    // Puts the light beneath title, body and buttons, whichever order they joined the card in.
    _edgeLight->lower();
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        _edgeLight->setPalette(palette);
        // There is no title in a bleed dialog. Size, weight and spacing repeat the values of the
        // constructor, so a change to one place needs the same change in the other.
        if (_title) {
            ThemeTextStyle style;
            style.color = palette.textPrimary;
            style.fontSize = 15;
            style.fontWeight = 600;
            style.letterSpacing = 0.3;
            _title->setTextStyle(style);
        }
        update();
    });
}

QRect TessarynDialogShell::cardRect() const {
    return _card->geometry();
}

// Drawn by the shell and not by the card widget, since a widget cannot paint beyond its own
// rectangle and the shadow falls into the margin around the card.
void TessarynDialogShell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    BoxDecoration decoration;
    decoration.color = _palette.background;
    decoration.borderColor = _palette.surface;
    decoration.borderRadius = kCardRadius;
    decoration.shadows = {_palette.isDark() ? BoxShadow{0x80000000u, QPointF(0, 16), 48, 0}
                                            : BoxShadow{0x29000000u, QPointF(0, 10), 32, 0}};
    paintBoxDecoration(painter, QRectF(cardRect()), decoration);
}

// ---- show

OverlayRoute* showTessarynDialog(QWidget* context, ProviderContainer& container, const QString& title,
                                 const std::function<QWidget*(OverlayRoute& route)>& builder,
                                 TessarynDialogOptions options, std::function<void(std::optional<QVariant>)> onClosed) {
    OverlayHost* host = OverlayHost::of(context);
    if (!host) {
        if (onClosed) onClosed(std::nullopt);
        return nullptr;
    }
    // The body is built with the route it lives in, so its controls can close exactly this dialog.
    OverlayRoute* route =
        OverlayRoute::push(*host, nullptr, {0x80000000u, options.barrierDismissible}, std::move(onClosed));
    // The close button may outlive the route for a moment; the guarded pointer is null once the
    // route is destroyed, and the tap then does nothing.
    QPointer<OverlayRoute> guard(route);
    QWidget* body = builder(*route);
    auto* shell =
        new TessarynDialogShell(container, title, options.actions, options.width, options.bleed, body, [guard] {
            if (guard) guard->pop();
        });
    // Comes last because the shell needs the body and the body needs the route, which is why the
    // route was pushed with null content.
    route->setContent(shell);
    return route;
}

OverlayRoute* showTessarynConfirmNullable(QWidget* context, ProviderContainer& container, const QString& title,
                                          const QString& message, const QString& confirmLabel,
                                          const QString& cancelLabel,
                                          std::function<void(std::optional<bool>)> onResult) {
    // The actions are written before the route exists, so they share this slot. The builder fills
    // it when the dialog opens, and a tap reads it later; the inner QPointer turns null when the
    // route is destroyed, which makes a late tap harmless to the route.
    auto route = std::make_shared<QPointer<OverlayRoute>>();
    TessarynDialogOptions options;
    // The two button labels are translated here, while title and message are passed on as given.
    // Order matters: the row shows the actions from first to last, so cancel stands before
    // confirm.
    options.actions = {
        {localized(cancelLabel),
         [route] {
             if (*route) (*route)->pop(QVariant(false));
         },
         false},
        {localized(confirmLabel),
         [route] {
             if (*route) (*route)->pop(QVariant(true));
         },
         true},
    };
    return showTessarynDialog(
        context, container, title,
        [&container, message, route](OverlayRoute& dialog) -> QWidget* {
            *route = &dialog;
            return makeDialogMessage(container, message);
        },
        std::move(options),
        [onResult = std::move(onResult)](std::optional<QVariant> result) {
            if (!onResult) return;
            // Cancel arrives as QVariant(false) and must stay distinct from no result at all. The
            // type is checked first, so a result that is not a bool is reported as none rather
            // than converted.
            if (result && result->typeId() == QMetaType::Bool)
                onResult(result->toBool());
            else
                onResult(std::nullopt);
        });
}

OverlayRoute* showTessarynConfirm(QWidget* context, ProviderContainer& container, const QString& title,
                                  const QString& message, const QString& confirmLabel,
                                  std::function<void(bool)> onResult, const QString& cancelLabel) {
    return showTessarynConfirmNullable(context, container, title, message, confirmLabel, cancelLabel,
                                       [onResult = std::move(onResult)](std::optional<bool> answer) {
                                           // An empty answer, as after Escape, becomes false here,
                                           // so the caller cannot tell it from a tap on cancel.
                                           if (onResult) onResult(answer.value_or(false));
                                       });
}

// The text has no parent at first; the layout of the shell adopts it when it is added as the body.
// Its subscription is tied to the text itself, which therefore keeps following the palette for as
// long as it lives.
TessarynBrandText* makeDialogMessage(ProviderContainer& container, const QString& message) {
    auto* text = new TessarynBrandText(message);
    text->setBrandSpans(false);
    text->setLineHeight(1.5);
    watchProvider(*text, container, tessarynPaletteProvider, [text](const TessarynPalette& palette) {
        ThemeTextStyle style;
        style.color = palette.textMuted;
        style.fontSize = 13;
        text->setTextStyle(style);
    });
    return text;
}

}  // namespace vd
