#include "vireldeck_app/app/mcp_project_tools.h"

#include "services/mcp/lifecycle/mcp_server_notifier.h"
#include "services/mcp/tools/mcp_open_project.h"
#include "services/mcp/tools/mcp_showcase_render_tool.h"
#include "services/mcp/tools/mcp_showcase_tools.h"
#include "services/mcp/tools/mcp_vireldeck_tools.h"
#include "state/edit_gate/external_edit_gate.h"
#include "vireldeck_app/app/mcp_showcase_access.h"
#include "vireldeck_app/app/vireldeck_project.h"

#include "framework/providers/provider_container.h"

namespace vd {
namespace {

class OpenProjectAdapter : public McpOpenProject {
  public:
    OpenProjectAdapter(VireldeckProject& project, ProviderContainer& container)
        : _project(project), _container(container) {}

    std::optional<std::string> path() const override {
        const QString path = _project.filePath();
        if (path.isEmpty()) return std::nullopt;
        return path.toStdString();
    }
    bool hasUnsavedChanges() const override { return _project.isDirty(); }
    Task<bool> save() override { co_return co_await _project.saveTo(_project.filePath(), false); }
    Task<bool> saveTo(std::string path) override {
        co_return co_await _project.saveTo(QString::fromStdString(path), true);
    }
    Task<bool> open(std::string path) override {
        co_return co_await _project.openFile(QString::fromStdString(path), VireldeckOpenSource::open);
    }
    Task<void> newProject(std::optional<int64_t> seed) override { co_await _project.newProject(seed); }
    std::optional<std::string> lastFailure() const override { return _project.lastFailure(); }
    std::vector<std::string> leftOutAtOpen() const override { return _project.leftOutAtOpen(); }
    std::vector<std::string> leftOutAtSave() const override { return _project.leftOutAtSave(); }
    std::optional<std::string> replaceBlocked() const override { return projectReplaceBlocked(_container); }

  private:
    VireldeckProject& _project;
    ProviderContainer& _container;
};

}  // namespace

std::vector<Override> mcpProjectToolOverrides(std::function<VireldeckProject*()> project, BinaryMessenger* messenger) {
    return {mcpToolDefinitionsProvider.overrideWith([project, messenger](Ref& ref) {
                ProviderContainer* providers = &ref.container();
                McpProjectToolDependencies dependencies;
                dependencies.project = [project, providers]() -> std::shared_ptr<McpOpenProject> {
                    VireldeckProject* open = project();
                    if (open == nullptr) return nullptr;
                    return std::make_shared<OpenProjectAdapter>(*open, *providers);
                };
                dependencies.step = mcpWindowShowcaseStepper(*providers);
                const McpShowcaseSource showcase = [providers] { return mcpWindowShowcase(*providers); };
                dependencies.showcase = showcase;
                std::vector<McpTool> tools = mcpProjectTools(dependencies);
                tools.push_back(mcpListShowcaseTemplatesTool(showcase));
                tools.push_back(mcpGetShowcaseTool(showcase));
                tools.push_back(mcpApplyShowcaseTemplateTool(showcase));
                tools.push_back(mcpSetShowcaseTimelineTool(showcase));
                tools.push_back(mcpRenderShowcaseTool(showcase, mcpWindowShowcaseRenderSeams(*providers, messenger)));
                return McpToolDefinitions{std::move(tools)};
            }),
            mcpEditGateOverride()};
}

}  // namespace vd
