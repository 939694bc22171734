#include "ui/showcase/screen/mode_cascade_item.h"
#include "ui/showcase/screen/showcase_viewport.h"

#include "framework/providers/provider_container.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace vd {
namespace {

// A camera gesture still waiting for its key when the viewport goes away is keyed where a scope
// can take it, and never left behind for the next viewport.
TEST(ShowcaseViewportTest, APendingCameraIsKeyedOrDroppedWhenTheViewportGoesAway) {
    for (const bool scoped : {true, false}) {
        // The catalog never loads here, so no driver and no 3D engine start.
        ProviderContainer providers{
            {showcaseReadyCatalogProvider.overrideWithValue(AsyncValue<ShowcaseAssetCatalog>::loading())}};
        AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
        AppIconStudioControllerEdits edits{studio};
        HistoryManager history{providers.notifier(showcaseHistoryStateProvider)};
        studio.setShowcase(ShowcaseTimeline{});
        auto& workspace = providers.notifier(showcaseWorkspaceProvider);
        workspace.open("s");
        QWidget host;
        if (scoped) new ShowcaseEditScope(history, CommandContext{.appIconStudio = &edits}, &host);
        auto* viewport = new ShowcaseViewport(providers, &host);
        ShowcaseOrbitKey moved;
        moved.yawDeg = 42;
        workspace.setPendingCamera(moved);

        delete viewport;
        EXPECT_FALSE(providers.read(showcaseWorkspaceProvider).pendingCamera) << scoped;
        EXPECT_EQ(history.undoStack().size(), scoped ? 1u : 0u);
        if (scoped) {
            EXPECT_EQ(history.undoStack().back().command->label(), "Set camera keyframe");
            EXPECT_NE(studio.state().showcase, ShowcaseTimeline{});
        }
    }
}

TEST(ModeCascadeItemTest, TheWrappedCardLooksAndBehavesAsWithoutIt) {
    QWidget plainHost, wrappedHost;
    auto* plain = new QPushButton(QStringLiteral("Card"));
    auto* wrapped = new QPushButton(QStringLiteral("Card"));
    (new QVBoxLayout(&plainHost))->addWidget(plain);
    (new QVBoxLayout(&wrappedHost))->addWidget(new ModeCascadeItem(wrapped));
    for (QWidget* host : {&plainHost, &wrappedHost}) {
        host->resize(200, 100);
        host->show();
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wrappedHost));
    EXPECT_EQ(wrapped->size(), plain->size());
    EXPECT_EQ(wrapped->mapTo(&wrappedHost, QPoint()), plain->mapTo(&plainHost, QPoint()));
    // Pointer input at the card's centre lands on the card itself, not on the item.
    EXPECT_EQ(wrappedHost.childAt(wrapped->mapTo(&wrappedHost, wrapped->rect().center())), wrapped);
    EXPECT_DOUBLE_EQ(wrapped->windowOpacity(), 1.0);
}

}  // namespace
}  // namespace vd
