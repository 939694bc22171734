// An inspector under an edit scope on an open workspace with the shipped catalog and an
// in-memory preference store; the studio's Showcase is read back as timeline JSON.
#pragma once

#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/showcase/ui_prefs/showcase_ui_prefs.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "support/shipped_showcase_catalog.h"
#include "ui/showcase/inspector/showcase_inspector.h"
#include "ui/widgets/scrub_input.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace vd::testing {

struct InspectorFixture {
    std::shared_ptr<PreferenceStore> prefs;
    ProviderContainer providers;
    AppIconStudioController& studio;
    AppIconStudioControllerEdits edits;
    HistoryManager history;
    QWidget host;
    ShowcaseInspector* inspector = nullptr;

    explicit InspectorFixture(std::optional<ShowcaseTimeline> showcase = ShowcaseTimeline{},
                              std::shared_ptr<PreferenceStore> store = std::make_shared<MemoryPreferenceStore>())
        : prefs(std::move(store)),
          providers({preferenceStoreProvider.overrideWithValue(prefs),
                     showcaseLatestCatalogProvider.overrideWithValue(
                         std::optional<ShowcaseAssetCatalog>(test::shippedShowcaseCatalog()))}),
          studio(providers.notifier(appIconStudioProvider)),
          edits(studio),
          history(providers.notifier(showcaseHistoryStateProvider)) {
        if (showcase) studio.setShowcase(*showcase);
        providers.notifier(showcaseWorkspaceProvider).open("s");
        new ShowcaseEditScope(history, CommandContext{.appIconStudio = &edits}, &host);
        inspector = new ShowcaseInspector(providers);
        auto* layout = new QVBoxLayout(&host);
        layout->addWidget(inspector);
        host.resize(ShowcaseInspector::kWidth, 900);
    }
    ShowcaseTimeline showcase() { return *providers.read(appIconStudioProvider).showcase; }
    nlohmann::json json() { return nlohmann::json::parse(showcase().toJson().dump()); }
    void seek(int64_t ms) { providers.notifier(showcaseWorkspaceProvider).advanceTo(ms); }
    size_t steps() { return history.undoStack().size(); }
    std::string lastLabel() {
        return history.undoStack().empty() ? std::string() : history.undoStack().back().command->label();
    }
    ShowcaseInspectorEditRoad& road() { return inspector->road(); }
    // Only the shown tab's cards follow the Showcase; another tab's are made again when shown.
    void show(ShowcaseInspectorTab tab) {
        providers.notifier(showcaseInspectorTabProvider).select(tab);
        QCoreApplication::processEvents();
    }
};

// The inspector's child of that name, once pending events are handled.
inline QWidget* find(InspectorFixture& f, const QString& key) {
    QCoreApplication::processEvents();
    return f.inspector->findChild<QWidget*>(key);
}

// Types text into a row's scrub input and commits it with Return.
inline void type(QWidget* row, const QString& text) {
    ASSERT_NE(row, nullptr);
    auto* input = row->findChild<ScrubInput*>();
    ASSERT_NE(input, nullptr);
    input->startEditing();
    input->editor()->setText(text);
    QTest::keyClick(input->editor(), Qt::Key_Return);
}

}  // namespace vd::testing
