// The text box a numeric control opens in place of its value. It remembers the text it opened
// with and closes on a press outside it; closing reads the text as a whole number, or as nothing
// when the text is unchanged (a click in and a click away must change no value) or not a number.
#pragma once

#include "framework/lifetime/subscription.h"

#include <QString>

#include <functional>
#include <optional>

class QLineEdit;

namespace vd {

class InlineNumberEditor {
  public:
    explicit InlineNumberEditor(QLineEdit* editor) : _editor(editor) {}

    bool isOpen() const { return _open; }
    // Shows the box holding text, all selected and focused; onOutsidePress runs on a press elsewhere.
    void open(const QString& text, std::function<void()> onOutsidePress);
    // Hides the box, dropping what was typed.
    void cancel();
    // Hides the box and gives the number typed, if it is a new one.
    std::optional<double> close();

  private:
    QLineEdit* _editor;
    QString _openedWith;
    bool _open = false;
    Subscription _outsidePresses;
};

}  // namespace vd
