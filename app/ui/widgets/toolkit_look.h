// The toolkit's own controls in the active theme, following every change of it: the application
// palette built from the theme data (what stock widgets and the fallback file dialog paint with)
// and the toolkit's tooltips in the theme's look.
#pragma once

class QWidget;

namespace vd {

class ProviderContainer;

// For as long as root lives; root is the window's content, which the overlay tooltips show in.
void installToolkitLook(QWidget& root, ProviderContainer& container);

}  // namespace vd
