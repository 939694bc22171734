#include "vireldeck_app/app/autosave_writer.h"

#include "services/project/archive/project_archive_saver.h"
#include "services/project/service/project_stores_provider.h"
#include "services/storage/app_data_directory.h"
#include "state/sessions/session_services.h"

namespace vd {
namespace {

ArchivePage archivePageOf(const PageState& page) {
    ArchivePage archived;
    archived.id = page.id;
    archived.name = page.name;
    archived.document = page.document;
    archived.lock = page.lock;
    archived.hidden = page.isHidden;
    archived.transition = page.transitionOut;
    archived.holdMs = static_cast<int>(page.holdMs);
    return archived;
}

}  // namespace

Override autosaveWriterOverride() {
    return sessionServicesProvider.overrideWith([](Ref& ref) {
        SessionServices services = defaultSessionServices();
        services.writeAutosave = [container = &ref.container()](AutosavePayload payload) -> Task<void> {
            // Read at each write, so stores installed after start-up are the ones used.
            const ProjectStores stores = container->read(projectStoresProvider);
            ArchiveSaveOptions options;
            if (payload.pages.size() > 1)
                for (const PageState& page : payload.pages) options.pages.push_back(archivePageOf(page));
            const std::filesystem::path target = autoSavePath(co_await AppDataDirectory::resolve());
            co_await stores.service().save(std::move(payload.document), target, std::move(options));
        };
        return services;
    });
}

}  // namespace vd
