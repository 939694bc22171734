#include "core/utils/text_input_focus.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>

namespace vd {
namespace {

// Asked the way Qt's input methods ask: text fields answer that they accept input.
bool takesTextInput(QObject* object) {
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(object, &query);
    return query.value(Qt::ImEnabled).toBool();
}

}  // namespace

bool isTextInputFocused() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    for (QObject* object = QGuiApplication::focusObject(); object; object = object->parent())
        if (takesTextInput(object)) return true;
    return false;
}

}  // namespace vd
