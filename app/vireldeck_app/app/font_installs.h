// Where text's fonts come from at start-up: the installed families, loaded without being
// awaited, and the font services project save and open use.
#pragma once

#include <memory>

namespace vd {

class ArchiveFontServices;
class ProviderContainer;

// Starts loading the installed font families once the event loop runs.
void startInstalledFonts();

// The project archive's font services over the host's fonts channel, when the container has one.
std::shared_ptr<ArchiveFontServices> projectFontServices(ProviderContainer& container);

}  // namespace vd
