/*
 * Shows a colour as hex, red, green and blue text and turns typed text back into a colour. Each
 * field filters its own keystrokes and hands its raw text over on Enter; the row then parses it
 * against the current colour and calls onColor. Submitting does not change the stored colour, so
 * the fields are refilled when the owner answers through setColor with a different one.
 */
#include "ui/color_picker/color_inputs.h"

#include "core/l10n/localized.h"
#include "core/theme/app_theme_notifier.h"
#include "core/theme/tessaryn_colors.h"
#include "core/theme/tessaryn_design_tokens.h"
#include "framework/values/argb.h"
#include "framework/widgets_binding/widget_binding.h"
#include "ui/color_picker/color_value_text.h"
#include "ui/widgets/control_font.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace vd {

namespace {

QFont monospaceFont() {
    QFont font = controlFont(11);
    font.setFamilies({"monospace"});
    // The style hint lets Qt choose another fixed-width font where no family of that name is
    // installed.
    font.setStyleHint(QFont::Monospace);
    return font;
}

// Writes alpha first, as Qt style sheets read eight-digit colours, so opacity survives: 0x80FF0000
// becomes "#80ff0000".
QString css(uint32_t argb) {
    return QColor::fromRgba(argb).name(QColor::HexArgb);
}

bool accepted(QChar c, bool numeric) {
    // isDigit() also accepts the digits of other scripts; the limit of 128 keeps the field to 0 to
    // 9.
    if (c.isDigit() && c.unicode() < 128) return true;
    if (numeric) return false;
    return c == '#' || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

ColorInputField::ColorInputField(ProviderContainer& container, const QString& label, bool numeric,
                                 const std::optional<QString>& prefix, QWidget* parent)
    : QWidget(parent), _numeric(numeric) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    _label = new QLabel(localized(label), this);
    _label->setFont(controlFont(9, 500));
    column->addWidget(_label);
    _box = new QWidget(this);
    _box->setObjectName("colorInputBox");
    _box->setFixedHeight(24);
    auto* row = new QHBoxLayout(_box);
    row->setContentsMargins(6, 0, 6, 0);
    row->setSpacing(0);
    // The prefix is a label beside the edit, so it is never part of the submitted text.
    if (prefix) {
        _prefix = new QLabel(*prefix, _box);
        _prefix->setFont(monospaceFont());
        row->addWidget(_prefix);
    }
    _edit = new QLineEdit(_box);
    _edit->setFont(monospaceFont());
    _edit->setFrame(false);
    // A field takes the focus when clicked, not when the popover opens.
    _edit->setFocusPolicy(Qt::ClickFocus);
    _edit->setTextMargins(0, 0, 0, 0);
    // The hint merely suggests a layout to on-screen keyboards; the filter below is what enforces
    // the character set.
    _edit->setInputMethodHints(numeric ? Qt::ImhDigitsOnly : Qt::ImhNone);
    _edit->installEventFilter(this);
    row->addWidget(_edit, 1);
    column->addWidget(_box);
    // textEdited fires for the user's edits and not for setText, so the correction below does not
    // re-enter this handler, and text set by code is not filtered.
    connect(_edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        QString kept;
        for (const QChar c : text)
            if (accepted(c, _numeric)) kept.append(c);
        if (kept != text) {
            // setText moves the cursor to the end, so the position is read first and limited to
            // the shorter text: "12x" with the cursor at 3 becomes "12" with it at 2.
            const int cursor = std::min<int>(_edit->cursorPosition(), static_cast<int>(kept.size()));
            _edit->setText(kept);
            _edit->setCursorPosition(cursor);
        }
    });
    connect(_edit, &QLineEdit::returnPressed, this, [this] {
        if (onSubmitted) onSubmitted(_edit->text());
    });
    // The palette is kept because restyle also runs on focus changes, when no new palette arrives.
    watchProvider(*this, container, tessarynPaletteProvider, [this](const TessarynPalette& palette) {
        _palette = palette;
        restyle();
    });
}

void ColorInputField::setText(const QString& text) {
    _edit->setText(text);
    _edit->deselect();
}

// The filter only observes: the base class's result is returned so that the edit still handles its
// focus event. Qt has moved the focus before it sends either event, so hasFocus() in restyle is
// already current.
bool ColorInputField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) restyle();
    return QWidget::eventFilter(watched, event);
}

void ColorInputField::restyle() {
    const uint32_t border = _edit->hasFocus() ? TessarynColors::accent() : _palette.border;
    // The rule names the box by its object name; without that selector, the border and background
    // would spread to the child widgets.
    _box->setStyleSheet(QString("#colorInputBox { background: %1; border: 1px solid %2; border-radius: 8px; }")
                            .arg(css(_palette.backgroundRaised), css(border)));
    _edit->setStyleSheet(QString("QLineEdit { background: transparent; color: %1; padding: 0; border: none; }")
                             .arg(css(_palette.textPrimary)));
    const QString faint = css(TessarynDesignTokens::faintTextOf(_palette));
    _label->setStyleSheet(QString("color: %1;").arg(faint));
    if (_prefix) _prefix->setStyleSheet(QString("color: %1;").arg(faint));
}

ColorInputs::ColorInputs(ProviderContainer& container, uint32_t color, std::function<void(uint32_t)> onColor,
                         QWidget* parent)
    : QWidget(parent), _color(color), _onColor(std::move(onColor)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    _hex = new ColorInputField(container, "Hex", false, QString("#"), this);
    _r = new ColorInputField(container, "R", true, std::nullopt, this);
    _g = new ColorInputField(container, "G", true, std::nullopt, this);
    _b = new ColorInputField(container, "B", true, std::nullopt, this);
    // Hex takes 3 of 9 shares and each channel 2, so 180 px left after the gaps gives 60, 40, 40
    // and 40.
    row->addWidget(_hex, 3);
    for (auto* field : {_r, _g, _b}) {
        row->addWidget(field, 2);
        // Enter in one channel field submits all three, so edits waiting in the other two are
        // taken along.
        field->onSubmitted = [this](const QString&) { submitRgb(); };
    }
    _hex->onSubmitted = [this](const QString& text) { submitHex(text); };
    // The fields share the row by their stretch, whatever their texts would ask for.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    for (auto* field : {_hex, _r, _g, _b}) {
        field->setMinimumWidth(1);
        // A minimum of 0 would count as unset and bring back the line edit's own minimum size, so
        // 1 is the smallest value that overrides it.
        field->edit()->setMinimumWidth(1);
        field->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    syncFromColor();
}

// An equal colour leaves the fields alone, which keeps half-typed text when the owner repeats the
// current colour; a different one overwrites it.
void ColorInputs::setColor(uint32_t color) {
    if (color == _color) return;
    _color = color;
    syncFromColor();
}

void ColorInputs::syncFromColor() {
    _hex->setText(hexTextOf(_color));
    _r->setText(QString::number(argbRed(_color)));
    _g->setText(QString::number(argbGreen(_color)));
    _b->setText(QString::number(argbBlue(_color)));
}

// Text that yields no colour is dropped without a report, and stays in the field.
void ColorInputs::submitHex(const QString& text) {
    if (const auto color = colorFromHexText(text, _color); color && _onColor) _onColor(*color);
}

// There is no null result here, unlike for hex: each Enter in a channel field reports a colour if
// a callback is set.
void ColorInputs::submitRgb() {
    if (_onColor) _onColor(colorFromRgbTexts(_r->edit()->text(), _g->edit()->text(), _b->edit()->text(), _color));
}

}  // namespace vd
