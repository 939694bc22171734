// The open-source components the application ships, with the asset of each full licence text.
#pragma once

#include <QString>

#include <span>

namespace vd {

struct OpenSourceLicense {
    QString name;
    QString license;    // SPDX identifier
    QString usage;      // what the application uses it for
    QString textAsset;  // relative to the assets folder

    // The full text from assetsDir, or an empty string when the asset cannot be read.
    QString loadText(const QString& assetsDir) const;
};

// In the order the Licences dialog lists them.
std::span<const OpenSourceLicense> openSourceLicenses();

// Trademark notices shown under the licences.
std::span<const QString> trademarkNotices();

}  // namespace vd
