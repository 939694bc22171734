/*
 * Centres a wrapped text, with an optional tappable line under it, and recolours both when the
 * palette changes.
 */
#include "ui/hdri_browser/polyhaven_message.h"

#include "core/theme/app_theme_notifier.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/hdri_browser/tap_filter.h"
#include "ui/widgets/control_font.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vd {

PolyHavenMessage::PolyHavenMessage(ProviderContainer& container, const QString& text,
                                   std::optional<QString> actionLabel, std::function<void()> action, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    // This stretch and its twin at the end share the spare height, which keeps the message in the
    // middle.
    column->addStretch(1);
    _text = new QLabel(text, this);
    _text->setFont(controlFont(12));
    _text->setAlignment(Qt::AlignCenter);
    _text->setWordWrap(true);
    column->addWidget(_text);
    // Without a label no line is made and the action is dropped, which is why the palette callback
    // tests _action before styling it.
    if (actionLabel) {
        _action = new QLabel(*actionLabel, this);
        _action->setFont(controlFont(12, 600));
        _action->setAlignment(Qt::AlignCenter);
        _action->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal of its own, so the tap is picked up by onTap.
        onTap(_action, std::move(action));
        column->addSpacing(6);
        column->addWidget(_action);
    }
    column->addStretch(1);
    // Comes after the labels are built, since the callback styles them.
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _text->setStyleSheet(QString("color: %1").arg(QColor::fromRgba(palette.textMuted).name(QColor::HexArgb)));
        if (_action)
            // Underlined textPrimary: the accent reads under 4.5:1 on the panel in several themes.
            _action->setStyleSheet(QString("color: %1; text-decoration: underline;")
                                       .arg(QColor::fromRgba(palette.textPrimary).name(QColor::HexArgb)));
    });
}

QString PolyHavenMessage::text() const {
    return _text->text();
}

}  // namespace vd
