#include "ui/widgets/desktop_app_download.h"

#include <QDebug>
#include <QDesktopServices>
#include <QUrl>

namespace vd {

void openDesktopAppDownload(const QString& siteAddress) {
    QUrl url(siteAddress, QUrl::StrictMode);
    // Only the site's own https page: the setting never picks a scheme or a local program.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        qDebug().noquote() << "openDesktopAppDownload: could not open " + siteAddress + " - not an https address";
        return;
    }
    url.setPath(QStringLiteral("/download/mac"));
    url.setQuery(QString());
    url.setFragment(QString());
    if (!QDesktopServices::openUrl(url))
        qDebug().noquote() << "openDesktopAppDownload: could not open " + url.toString() + " - the system refused";
}

}  // namespace vd
