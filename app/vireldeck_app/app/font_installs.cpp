#include "vireldeck_app/app/font_installs.h"

#include "framework/logging/log.h"
#include "framework/providers/provider_container.h"
#include "services/channel_clients/font_service.h"
#include "services/fonts/sources/installed_font_registry.h"
#include "services/fonts/sources/project_font_services.h"
#include "framework/storage/app_data_directory.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"

#include <QTimer>

namespace vd {

void startInstalledFonts() {
    QTimer::singleShot(0, [] {
        try {
            // The index and the face files are read on a worker; the faces reach text back here.
            InstalledFontRegistry::instance().loadAndRegisterAllInBackground(AppDataDirectory::resolveNow());
        } catch (const std::exception& error) {
            logFailure("[fonts]", "Installed fonts not loaded", error);
        }
    });
}

std::shared_ptr<ArchiveFontServices> projectFontServices(ProviderContainer& container) {
    BinaryMessenger* messenger = container.read(showcaseHostMessengerProvider);
    if (messenger == nullptr) return std::make_shared<ProjectFontServices>(HostFontAccess{});
    auto service = std::make_shared<FontService>(*messenger);
    HostFontAccess host;
    host.faces = [service](std::string family) { return service->getFontFaceFiles(std::move(family)); };
    host.families = [service] { return service->getAvailableFontFamilies(); };
    return std::make_shared<ProjectFontServices>(std::move(host));
}

}  // namespace vd
