// The editor that the root screen owns: one undo history with its hooks, the command context
// that edits run against, and the Showcase editor widget built over them.
#pragma once

#include "editor/runtime/editor_runtime.h"
#include "framework/lifetime/subscription.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace vd {

class AppIconStudioEdits;
class ShowcaseStandaloneHost;
class ProviderContainer;

class VireldeckEditor {
  public:
    // onNotice shows a refusal of the history (a locked page) to the user.
    VireldeckEditor(ProviderContainer& container, std::function<void(const std::string&)> onNotice);
    ~VireldeckEditor();

    const CommandContext& commandContext() const { return _runtime->commandContext(); }
    // The Showcase editor screen, titled by what makeTitle builds.
    QWidget* makeScreen(std::function<QWidget*()> makeTitle, QWidget* parent);

    // One Showcase step of the active session; false when there is none to take.
    bool canUndo(bool redo) const;
    void undo(bool redo);

    // Exports from the live viewport; nothing without one.
    bool canExport() const;
    bool exporting() const;
    void startExport(bool video);
    void savePreset();
    void openPreset();

  private:
    class Analytics;

    QPointer<ShowcaseStandaloneHost> _host;

    ProviderContainer& _container;
    std::unique_ptr<AppIconStudioEdits> _studioEdits;
    std::unique_ptr<EditorSessionsPort> _sessions;
    std::unique_ptr<Analytics> _analytics;
    std::shared_ptr<EditorRuntime> _runtime;
    // Each page shown gets its before-image for comparisons.
    Subscription _pageShown;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vd
