// A container wired like the application's: the session seams overridden, recents kept in
// memory and the neighbours of the sessions faked.
#pragma once

#include "commands/history/history_manager.h"
#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "state/documents/document/editor_document_notifier.h"
#include "state/project/project_notifier.h"
#include "state/sessions/document_session_manager.h"
#include "state/sessions/session_services.h"

#include <QCoreApplication>

#include <qcoro/qcorotimer.h>

#include <memory>
#include <string>
#include <vector>

namespace vd::test {

// Keeps the recents document in memory. A test fills the stored document and the existing paths
// beforehand and afterwards reads the writes, which are kept in order.
class MemoryRecentsStorage final : public RecentFilesStorage {
  public:
    std::optional<Json> stored;
    std::vector<Json> writes;
    std::set<std::string> existing;

    Task<std::optional<Json>> read() override { co_return stored; }
    Task<void> write(Json json) override {
        // Copied first, because the next line moves the value away.
        stored = json;
        writes.push_back(std::move(json));
        co_return;
    }
    bool fileExists(const std::string& path) override { return existing.count(path) > 0; }
};

// Counts how often it is disposed.
class CountingCommand final : public Command {
  public:
    explicit CountingCommand(std::shared_ptr<int> disposed) : _disposed(std::move(disposed)) {}
    void execute(const CommandContext&) override {}
    void undo(const CommandContext&) override {}
    std::string label() const override { return "step"; }
    std::string analyticsName() const override { return "CountingCommand"; }
    int64_t retainedBytes() const override { return 0; }
    void dispose() override { ++*_disposed; }

  private:
    std::shared_ptr<int> _disposed;
};

// Switches and records shared between a test and the fake services. The services hold it by shared
// pointer and look at it on each call, so a flag changed in the middle of a test takes effect at
// once.
struct FakeNeighbours {
    bool pendingBakes = false;
    bool reimagineOpen = false;
    int reimagineCancelled = 0;
    std::vector<AutosavePayload> autosaves;
    std::vector<std::string> titles;
    bool watermarkPreset = false;  // the user keeps an enabled watermark preset
    bool holdWrites = false;       // autosave writes wait until this is cleared
    std::vector<std::pair<std::size_t, QSizeF>> entrancesArmed;  // pages and canvas size of each arm
    int pagesLoaded = 0;
};

// Returns the overrides for a container without the fixture class, so a test can append its own
// before building one. The three arguments stay shared with the caller, who can go on inspecting
// them.
inline std::vector<Override> sessionOverrides(std::shared_ptr<MemoryRecentsStorage> storage,
                                              std::shared_ptr<FakeNeighbours> neighbours,
                                              std::shared_ptr<MemoryPreferenceStore> prefs) {
    auto overrides = documentSessionSeamOverrides();
    overrides.push_back(preferenceStoreProvider.overrideWithValue(std::static_pointer_cast<PreferenceStore>(prefs)));
    overrides.push_back(
        recentFilesStorageProvider.overrideWithValue(std::static_pointer_cast<RecentFilesStorage>(storage)));
    overrides.push_back(sessionServicesProvider.overrideWith([neighbours](Ref&) {
        SessionServices services;
        services.hasPendingBakes = [neighbours] { return neighbours->pendingBakes; };
        services.awaitPendingBakes = []() -> Task<void> { co_return; };
        services.reimagineSessionOpen = [neighbours] { return neighbours->reimagineOpen; };
        services.cancelReimagineSession = [neighbours] {
            // Cancelling also closes the session, so a later question whether one is open answers
            // no.
            neighbours->reimagineOpen = false;
            ++neighbours->reimagineCancelled;
        };
        services.paneSizeFor = [](const std::string&) -> std::optional<QSizeF> { return std::nullopt; };
        services.seedWatermarkPreset = [neighbours](EditorDocumentState document) {
            // The suffix makes it visible in the document's name that the preset was applied.
            if (neighbours->watermarkPreset) document.name += " (watermarked)";
            return document;
        };
        // This lambda is a coroutine, and its capture lives in the lambda object, not in the
        // coroutine's frame. The services must therefore outlive a write that is being held.
        services.writeAutosave = [neighbours](AutosavePayload payload) -> Task<void> {
            // Recorded before the wait, so a test can see a write that has begun but not ended.
            neighbours->autosaves.push_back(std::move(payload));
            while (neighbours->holdWrites) {
                // Sleeping through the event loop hands control back to the test, which can then
                // clear the flag; a blocking sleep would hang both.
                auto pause = QCoro::sleepFor(std::chrono::milliseconds(1));
                co_await pause;
            }
        };
        services.armLayerEntrance = [neighbours](const std::vector<std::vector<LayerPtr>>& pages, QSizeF canvas) {
            neighbours->entrancesArmed.emplace_back(pages.size(), canvas);
        };
        services.pageLoaded = [neighbours] { ++neighbours->pagesLoaded; };
        return services;
    }));
    // Collects every title sent to the window, in order, in place of a real window.
    overrides.push_back(windowTitleSinkProvider.overrideWith([neighbours](Ref&) -> WindowTitleSink {
        return [neighbours](const std::string& title) { neighbours->titles.push_back(title); };
    }));
    return overrides;
}

// Holds the container, the fakes and the history for one test. The order of the members matters:
// the overrides need the three fakes and the history needs the container, so each is declared
// after what it uses and destroyed before it.
class SessionFixture {
  public:
    explicit SessionFixture(std::function<void(MemoryPreferenceStore&, MemoryRecentsStorage&)> seed = {}) {
        // The seed runs before the session manager is first fetched, so what is read from then on
        // sees the seeded values. The container and the history already exist by this time.
        if (seed) seed(*prefs, *storage);
        manager().setHistoryManager(&history);
    }

    std::shared_ptr<MemoryRecentsStorage> storage = std::make_shared<MemoryRecentsStorage>();
    std::shared_ptr<FakeNeighbours> neighbours = std::make_shared<FakeNeighbours>();
    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    ProviderContainer container{sessionOverrides(storage, neighbours, prefs)};
    HistoryManager history{container.notifier(historyStateProvider)};

    DocumentSessionManager& manager() { return container.notifier(documentSessionManagerProvider); }
    ProjectNotifier& project() { return container.notifier(projectProvider); }
    const EditorDocumentState& liveDocument() { return container.read(editorDocumentProvider); }
    // Runs five passes of the event loop, enough for work that is ready to run. It does not wait
    // for time to pass, so timers need a sleep in the test.
    void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    static EditorDocumentState document(const std::string& name, double width = 1920, double height = 1080) {
        EditorDocumentState doc;
        doc.name = name;
        doc.canvasSize = QSizeF(width, height);
        return doc;
    }
};

}  // namespace vd::test
