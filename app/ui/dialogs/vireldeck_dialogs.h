// The application menu's dialogs. Each opens over context's window, which needs an overlay host.
#pragma once

#include <QString>

class QWidget;

namespace vd {

class OverlayRoute;
class ProviderContainer;

// Theme, language and usage-data sharing; changes apply at once, "Done" only closes.
OverlayRoute* showVireldeckSettings(QWidget* context, ProviderContainer& container);
// Name, version, tagline and links; "Licences" opens the Licences dialog.
OverlayRoute* showVireldeckAbout(QWidget* context, ProviderContainer& container);
// The shipped components, each a tile that expands to its full licence text.
OverlayRoute* showLicensesDialog(QWidget* context, ProviderContainer& container, const QString& intro);

inline constexpr const char* kVireldeckWebsite = "https://vireldeck.app";
inline constexpr const char* kVireldeckSupportMail = "mailto:support@vireldeck.app?subject=Vireldeck";

}  // namespace vd
