/*
 * Turns the user's setting into a base address to which request paths can be appended, or falls
 * back to the configured one.
 */
#include "services/polyhaven/client/polyhaven_config.h"

#include <QString>
#include <QUrl>

namespace vd {

std::string polyHavenApiBaseUrlFrom(const std::optional<std::string>& setting) {
    if (!setting) return PolyHavenConfig::apiBaseUrl;
    QString text = QString::fromStdString(*setting).trimmed();
    while (text.endsWith(QLatin1Char('/'))) text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Paths are appended as text, so after "?x=1" an added "/assets" would land inside the query.
    const bool usable = url.isValid() && !url.host().isEmpty() && (scheme == "https" || scheme == "http") &&
                        !url.hasQuery() && !url.hasFragment();
    return usable ? text.toStdString() : PolyHavenConfig::apiBaseUrl;
}

}  // namespace vd
