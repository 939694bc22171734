/*
 * Converts Qt strings to UTF-8, looks the text up, and fills the placeholders of whatever was
 * found, so a translation may reorder numbered arguments.
 */
#include "core/l10n/localized.h"

#include "core/l10n/fill_placeholders.h"
#include "core/l10n/localization_service.h"

namespace vd {

QString localized(const QString& text, const QStringList& args, const QString& context) {
    const std::string key = text.toStdString();
    // Kept in a local because the optional passed below is only a view into it.
    const std::string contextKey = context.toStdString();
    std::vector<std::string> utf8Args;
    utf8Args.reserve(static_cast<std::size_t>(args.size()));
    for (const QString& arg : args) utf8Args.push_back(arg.toStdString());
    const std::string found = LocalizationService::stringFor(
        key, context.isNull() ? std::nullopt : std::optional<std::string_view>(contextKey));
    return QString::fromStdString(fillPlaceholders(found, utf8Args));
}

}  // namespace vd
