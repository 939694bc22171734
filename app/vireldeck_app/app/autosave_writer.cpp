#include "vireldeck_app/app/autosave_writer.h"

#include "vireldeck_app/app/archive_pages.h"

#include "framework/providers/provider_container.h"
#include "engine/project_archive/project_archive_saver.h"
#include "services/project/service/project_stores_provider.h"
#include "framework/storage/app_data_directory.h"
#include "services/studio/ai_results_codec.h"
#include "services/studio/appicon_studio_state.h"
#include "services/studio/brand_record.h"
#include "services/studio/design_conversation.h"
#include "state/documents/studio_frame/studio_frame_state.h"
#include "state/studio/ai_results_provider.h"
#include "state/studio/appicon_studio_controller.h"
#include "state/studio/brand_record_provider.h"
#include "state/studio/design_chat_provider.h"

namespace vd {
namespace {

ArchiveSideEntries sideEntries(std::optional<std::vector<ArchiveEntry>> entries) {
    ArchiveSideEntries side;
    if (entries)
        for (ArchiveEntry& entry : *entries) side.emplace_back(std::move(entry.name), std::move(entry.bytes));
    return side;
}

// Read at once, so a later edit cannot mix into what this autosave captured.
ArchiveSaveOptions autosaveOptions(ProviderContainer& container, const AutosavePayload& payload) {
    const std::string& id = payload.sessionId;
    ArchiveSaveOptions options;
    if (payload.pages.size() > 1)
        for (const PageState& page : payload.pages) options.pages.push_back(archivePageOf(page));
    const StudioFrameState& frame = container.read(studioFrameProvider);
    if (frame.isActiveOn(id)) options.studioMeta = studioFrameMetaJson(frame);
    const AppIconStudioState& appIcon = container.read(appIconStudioProvider);
    if (appIcon.isActiveOn(id)) options.appIconMeta = appIconStudioMetaJson(appIcon);
    options.designChat = encodeDesignChat(container.notifier(designChatProvider).of(id));
    options.brandArchive = sideEntries(encodeBrandArchive(container.notifier(brandRecordProvider).of(id)));
    options.aiResults = sideEntries(encodeAiResults(container.notifier(aiResultsProvider).of(id)));
    return options;
}

}  // namespace

Task<void> writeAutosave(ProviderContainer& container, AutosavePayload payload) {
    ArchiveSaveOptions options = autosaveOptions(container, payload);
    // Read at each write, so stores installed after start-up are the ones used.
    const ProjectStores stores = container.read(projectStoresProvider);
    const std::filesystem::path target = autoSavePath(co_await AppDataDirectory::resolve());
    co_await stores.service().save(std::move(payload.document), target, std::move(options));
}

}  // namespace vd
