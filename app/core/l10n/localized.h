// The one call through which user-facing text is shown: look the English text up in the
// current language, then fill its placeholders.
#pragma once

#include <QString>
#include <QStringList>

namespace vd {

// A null context means none.
QString localized(const QString& text, const QStringList& args = {}, const QString& context = QString());

}  // namespace vd
