/*
 * Checks two widgets of the Showcase screen against live providers. The name field writes the
 * brief's name through the edit scope, so one commit becomes one undo step and undo flows back
 * into the field. The standalone host creates its screen once the workspace is open on a known
 * session, and puts a starter Showcase into the studio without touching the undo history.
 */
#include "ui/showcase/screen/showcase_app_name_field.h"
#include "ui/showcase/screen/showcase_standalone_host.h"

#include "framework/providers/provider_container.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_availability.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/edit_scope/showcase_seed_seams.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/histories/showcase_history_seams.h"
#include "state/showcase/workspace/showcase_workspace_notifier.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/screen/showcase_screen.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>

namespace vd {
namespace {

TEST(ShowcaseAppNameFieldTest, CommitsTrimmedNamesAsOneStepAndFollowsUndo) {
    ProviderContainer providers;
    AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
    AppIconStudioControllerEdits edits{studio};
    HistoryManager history{providers.notifier(showcaseHistoryStateProvider)};
    const CommandContext context{.appIconStudio = &edits};
    QWidget host;
    // The scope and the field share `host` as parent, and the field's commits land in this local
    // history, which the checks below read.
    new ShowcaseEditScope(history, context, &host);
    auto* field = new ShowcaseAppNameField(providers, &host);
    auto* other = new QLineEdit(&host);
    new QVBoxLayout(&host);
    host.layout()->addWidget(field);
    host.layout()->addWidget(other);
    host.show();
    // Keyboard focus is only given in a window that is really on screen, so the focus steps below
    // depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    QTest::keyClicks(field, QStringLiteral("  Acme  "));
    other->setFocus();  // focus leaves the field: the name is committed
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (QString::fromStdString(studio.state().brief.name())) == (QStringLiteral("Acme")); }));
    // Eight characters were typed, but only leaving the field commits. This is an ASSERT because
    // the next line reads the last step.
    ASSERT_EQ(history.undoStack().size(), 1u);
    EXPECT_EQ(history.undoStack().back().command->label(), "App name");

    field->setText(QStringLiteral("Acme"));
    field->commit();  // the stored name again: no step
    EXPECT_EQ(history.undoStack().size(), 1u);

    history.undo(context);  // the field does not have focus: it shows the restored name
    // No name was set before "Acme", so undo brings back an empty one.
    EXPECT_EQ(field->text(), QString());

    field->setFocus();
    QTest::keyClicks(field, QString(31, QChar('x')));
    // The field is empty at this point, so 31 characters are typed into it and the last is
    // refused: the limit is 30.
    EXPECT_EQ(field->text().size(), 30);
}

TEST(ShowcaseStandaloneHostTest, ShowsTheScreenOnlyForAnOpenSessionAndSeedsIt) {
    // The renderer counts as unavailable, the catalog as ready but empty, and "s1" is the only
    // open session.
    ProviderContainer providers{{
        showcaseAvailabilityProvider.overrideWithValue(
            AsyncValue<ShowcaseRendererAvailability>::data(ShowcaseUnavailable{ShowcaseUnavailableReason::gpu})),
        showcaseReadyCatalogProvider.overrideWithValue(
            AsyncValue<ShowcaseAssetCatalog>::data(ShowcaseAssetCatalog(std::vector<ShowcaseCatalogEntry>{}))),
        openDocumentSessionIdsProvider.overrideWithValue(std::vector<std::string>{"s1"}),
    }};
    // No Showcase is set on the studio here, so the one found later was put there by the host.
    AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
    AppIconStudioControllerEdits edits{studio};
    ShowcaseStandaloneHost host(providers, CommandContext{.appIconStudio = &edits}, nullptr);
    EXPECT_EQ(host.screen(), nullptr);  // the workspace is closed

    providers.notifier(showcaseWorkspaceProvider).open("unknown");  // not an open session
    EXPECT_EQ(host.screen(), nullptr);

    providers.notifier(showcaseWorkspaceProvider).open("s1");
    ASSERT_NE(host.screen(), nullptr);
    // The screen is there at once, but the starter may need the event loop to run first, hence the
    // wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return studio.state().showcase.has_value(); }));
    EXPECT_EQ(studio.state().showcase->settings.deviceId, "phone_island");
    // The starter is no undo step.
    ShowcaseEditScope* scope = ShowcaseEditScope::maybeOf(host.screen());
    // The host sets up its own scope; it is looked up from the screen because the history to check
    // belongs to it.
    ASSERT_NE(scope, nullptr);
    EXPECT_TRUE(scope->history().undoStack().empty());
}

}  // namespace
}  // namespace vd
