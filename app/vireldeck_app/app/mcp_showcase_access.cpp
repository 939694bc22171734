#include "vireldeck_app/app/mcp_showcase_access.h"

#include "commands/history/command.h"
#include "commands/history/command_context.h"
#include "commands/showcase/app_icon_studio_edits.h"
#include "commands/showcase/set_showcase_timeline_command.h"
#include "engine/smart_object/smart_filter_raster_cache.h"
#include "framework/channels/binary_messenger.h"
#include "framework/providers/provider_container.h"
#include "services/export/showcase/driver_showcase_export_scene.h"
#include "services/export/showcase/showcase_exporter.h"
#include "services/export/showcase/showcase_frame_renderer.h"
#include "services/mcp/lifecycle/mcp_server_notifier.h"
#include "services/mcp/tools/mcp_showcase_tools.h"
#include "services/showcase/renderer/showcase_renderer.h"
#include "framework/storage/app_data_directory.h"
#include "services/video/native_video_encoder.h"
#include "services/video/video_export_service.h"
#include "state/edit_gate/editor_command_bridge.h"
#include "state/sessions/document_session_manager.h"
#include "state/showcase/edit_scope/showcase_availability.h"
#include "state/showcase/edit_scope/showcase_export_design.h"
#include "state/showcase/edit_scope/showcase_icon_backdrop.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/histories/showcase_history_seams.h"
#include "state/studio/appicon_studio_controller.h"

#include <stdexcept>

namespace vd {
namespace {

// The step that makes a document's first Showcase: undoing it leaves the document without one.
class MakeShowcaseCommand : public Command {
  public:
    MakeShowcaseCommand(ShowcaseTimeline after, std::string label)
        : _after(std::move(after)), _label(std::move(label)) {}
    void execute(const CommandContext& context) override {
        if (context.appIconStudio) context.appIconStudio->setShowcase(_after);
    }
    void undo(const CommandContext& context) override {
        if (context.appIconStudio) context.appIconStudio->setShowcase(std::nullopt);
    }
    std::string label() const override { return _label; }
    std::string analyticsName() const override { return "SetShowcaseTimelineCommand"; }
    int64_t retainedBytes() const override { return static_cast<int64_t>(sizeof(*this)); }

  private:
    ShowcaseTimeline _after;
    std::string _label;
};

// The Showcase as the last step left it, when nothing has changed it since: that step's own
// timeline, so that both steps keep one copy of a long one.
SetShowcaseTimelineCommand::Shared sharedBefore(const HistoryManager& history, const ShowcaseTimeline& current) {
    if (!history.undoStack().empty()) {
        const auto* last = dynamic_cast<const SetShowcaseTimelineCommand*>(history.undoStack().back().command.get());
        if (last && last->after() == current) return last->sharedAfter();
    }
    return std::make_shared<const ShowcaseTimeline>(current);
}

std::optional<std::string> activeSession(ProviderContainer& providers) {
    return providers.notifier(documentSessionManagerProvider).activeSessionId();
}

class WindowShowcase : public McpShowcaseAccess {
  public:
    WindowShowcase(ProviderContainer& providers, std::chrono::milliseconds iconWait)
        : _providers(providers), _iconWait(iconWait) {}

    bool isAppIcon() const override {
        const auto session = activeSession(_providers);
        return session && _providers.read(appIconStudioProvider).isActiveOn(*session);
    }
    const std::optional<ShowcaseTimeline>& current() const override {
        return _providers.read(appIconStudioProvider).showcase;
    }

    Task<std::optional<std::string>> assetProblem(ShowcaseTimeline timeline) override {
        Task<ShowcaseAssetCatalog> loading = catalog();
        const ShowcaseAssetCatalog assets = co_await std::move(loading);
        co_return showcaseAssetProblem(timeline, assets);
    }

    bool commit(const ShowcaseTimeline& next, const std::string& label) override {
        const auto session = activeSession(_providers);
        const auto& bridge = _providers.read(editorCommandBridgeProvider);
        if (!session || !bridge) return false;
        // The Showcase of this moment: the user may have edited it while the tool waited.
        const std::optional<ShowcaseTimeline>& before = current();
        if (before && *before == next) return true;
        HistoryManager& history = _providers.read(showcaseHistoriesProvider)->forSession(*session);
        CommandPtr command;
        if (before)
            command = std::make_shared<SetShowcaseTimelineCommand>(
                sharedBefore(history, *before), std::make_shared<const ShowcaseTimeline>(next), label);
        else
            command = std::make_shared<MakeShowcaseCommand>(next, label);
        history.execute(command, bridge->commandContext);
        return true;
    }

    Task<ShowcaseAssetCatalog> catalog() override {
        ShowcaseAssetCatalog assets = co_await _providers.future(showcaseReadyCatalogProvider);
        co_return assets;
    }

    // The window's starter colour, bounded as a render's wait for the icon is: a design whose icon
    // takes minutes to draw would hold the agent's call that long.
    Task<uint32_t> iconBackdrop() override { return showcaseIconBackdropWithin(_providers, _iconWait); }

    std::optional<std::string> seedStarter(const ShowcaseTimeline& starter) override {
        if (const McpEditGate& gate = _providers.read(mcpEditGateProvider))
            if (auto refusal = gate(true)) return refusal;
        _providers.notifier(appIconStudioProvider).setShowcase(starter);
        if (const ProjectDirtyMarker& mark = _providers.read(projectDirtyMarkerProvider)) mark();
        return std::nullopt;
    }

    std::string briefName() const override { return _providers.read(appIconStudioProvider).brief.name(); }

  private:
    ProviderContainer& _providers;
    std::chrono::milliseconds _iconWait;
};

class WindowShowcaseExport : public McpShowcaseExport {
  public:
    WindowShowcaseExport(ShowcaseSceneDriver& driver, BinaryMessenger* messenger, ShowcaseExportDesign design)
        : _scene(driver),
          _frames(ShowcaseRenderer::instance()),
          _hasEncoder(messenger != nullptr),
          _encoder(messenger ? *messenger : _unlinked),
          _video(_encoder),
          _exporter(_scene, _frames, _video, std::move(design)) {}

    Task<std::string> exportFrame(ShowcaseTimeline timeline, ShowcaseStage stage, int64_t tMs, std::string path,
                                  ShowcaseExportResolution resolution) override {
        Task<std::string> writing =
            _exporter.exportFrame(std::move(timeline), std::move(stage), tMs, std::move(path), resolution, true);
        co_return co_await std::move(writing);
    }

    Task<std::optional<std::string>> exportVideo(ShowcaseTimeline timeline, ShowcaseStage stage,
                                                 VideoExportCancelTokenPtr cancelToken,
                                                 std::function<void()> onFinishing,
                                                 std::function<void(int, int)> onProgress, std::string path,
                                                 ShowcaseExportResolution resolution) override {
        if (!_hasEncoder) throw std::runtime_error("no video encoder in this run");
        Task<std::optional<std::string>> writing =
            _exporter.exportVideo(std::move(timeline), std::move(stage), std::move(cancelToken), std::move(onFinishing),
                                  std::move(onProgress), std::move(path), resolution, true);
        co_return co_await std::move(writing);
    }

  private:
    DriverShowcaseExportScene _scene;
    RendererShowcaseFrameRenderer _frames;
    bool _hasEncoder;
    // Stands in for the host's end when there is none: frames never use the encoder.
    BinaryMessenger _unlinked;
    NativeVideoEncoder _encoder;
    VideoExportService _video;
    ShowcaseExporter _exporter;
};

}  // namespace

std::shared_ptr<McpShowcaseAccess> mcpWindowShowcase(ProviderContainer& providers, std::chrono::milliseconds iconWait) {
    return std::make_shared<WindowShowcase>(providers, iconWait);
}

McpShowcaseStepper mcpWindowShowcaseStepper(ProviderContainer& providers) {
    ProviderContainer* container = &providers;
    return [container](bool undo) -> std::optional<bool> {
        const auto session = activeSession(*container);
        const auto& bridge = container->read(editorCommandBridgeProvider);
        if (!session || !bridge) return std::nullopt;
        HistoryManager& history = container->read(showcaseHistoriesProvider)->forSession(*session);
        if ((undo ? history.undoStack() : history.redoStack()).empty()) return false;
        if (undo)
            history.undo(bridge->commandContext);
        else
            history.redo(bridge->commandContext);
        return true;
    };
}

McpShowcaseRenderSeams mcpWindowShowcaseRenderSeams(ProviderContainer& providers, BinaryMessenger* messenger) {
    McpShowcaseRenderSeams seams;
    ProviderContainer* container = &providers;
    seams.probe = [container]() -> Task<ShowcaseRendererAvailability> {
        ShowcaseRendererAvailability availability = co_await container->future(showcaseAvailabilityProvider);
        co_return availability;
    };
    seams.exportState = [container] { return &container->notifier(showcaseExportProvider); };
    seams.lease = [container] { return showcaseSceneLease(*container); };
    seams.exporterFor = [messenger, container](ShowcaseSceneDriver* driver) -> std::unique_ptr<McpShowcaseExport> {
        if (!driver) return nullptr;
        return std::make_unique<WindowShowcaseExport>(*driver, messenger, showcaseExportDesign(*container));
    };
    seams.exportFolder = [] { return (AppDataDirectory::resolveNow() / "mcp_exports" / "Showcase").string(); };
    seams.coarserFilters = [] { return SmartFilterRasterCache::instance().coarserRuns(); };
    return seams;
}

}  // namespace vd
