/*
 * Shows and hides a line edit handed in by its owner. Both ways out go through cancel, which also
 * ends the watch for outside presses that open started.
 */
#include "ui/widgets/inline_number_editor.h"

#include "ui/widgets/overlay_host.h"
#include "ui/widgets/slider_value_text.h"

#include <QLineEdit>

namespace vd {

void InlineNumberEditor::open(const QString& text, std::function<void()> onOutsidePress) {
    _open = true;
    _openedWith = text;
    _editor->setText(text);
    _editor->selectAll();
    _editor->show();
    _editor->setFocus(Qt::MouseFocusReason);
    // The editor is listed so that presses inside it do not count as outside. The watch lasts
    // until cancel closes it.
    _outsidePresses = OverlayHost::watchOutsidePresses(
        {_editor}, [onOutsidePress = std::move(onOutsidePress)](QMouseEvent&) { onOutsidePress(); });
}

void InlineNumberEditor::cancel() {
    _open = false;
    _outsidePresses.close();
    _editor->hide();
}

std::optional<double> InlineNumberEditor::close() {
    const QString text = _editor->text().trimmed();
    cancel();
    if (text == _openedWith) return std::nullopt;
    return parseWholeNumber(text.toStdString());
}

}  // namespace vd
