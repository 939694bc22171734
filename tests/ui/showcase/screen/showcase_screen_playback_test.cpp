// Playback on the screen's own ticker, and what the screen does while an export runs: the Export
// button looks off and the keys come back to the screen whatever held them before.
#include "showcase_screen_fixture.h"

#include "services/export/state/showcase_export_notifier.h"
#include "ui/widgets/overlay_host.h"
#include "ui/widgets/tessaryn_buttons.h"
#include "ui/widgets/tessaryn_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace vd {
namespace {

using Fixture = test::ScreenFixture;

void startAt(Fixture& f, int64_t playheadMs, bool loop) {
    auto& workspace = f.providers.notifier(showcaseWorkspaceProvider);
    workspace.seek(static_cast<double>(playheadMs), f.showcase());
    workspace.setLoop(loop);
    workspace.togglePlay();
}

TEST(ShowcaseScreenPlaybackTest, LoopWrapsAroundAndAPlainRunStopsAtTheEnd) {
    {
        Fixture f;
        startAt(f, 5900, true);
        // Past the end the ticker starts again from 0 and keeps playing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.playhead() < 5900; }, 20000));
        EXPECT_TRUE(f.playing());
        f.providers.notifier(showcaseWorkspaceProvider).pause();
    }
    Fixture f;
    startAt(f, 5900, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.playing(); }, 20000));
    EXPECT_EQ(f.playhead(), 6000) << "stops on the last moment, not past it";
}

TEST(ShowcaseScreenPlaybackTest, SpaceAtTheEndPlaysAgainFromTheStart) {
    Fixture f;
    f.providers.notifier(showcaseWorkspaceProvider).seek(6000, f.showcase());
    ASSERT_EQ(f.playhead(), 6000);
    EXPECT_TRUE(f.key(Qt::Key_Space));
    EXPECT_TRUE(f.playing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.playhead() < 6000; }, 20000));
    EXPECT_TRUE(f.playing());
    EXPECT_TRUE(f.key(Qt::Key_Space));
    EXPECT_FALSE(f.playing());
}

TEST(ShowcaseScreenPlaybackTest, AnExportDisablesExportAndTakesTheKeysBackForEscape) {
    Fixture f;
    OverlayHost::install(&f.host);
    f.host.show();
    QApplication::setActiveWindow(&f.host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.host));
    auto* exportButton = f.screen->findChild<TessarynCtaButton*>(QStringLiteral("showcase-export"));
    ASSERT_NE(exportButton, nullptr);
    EXPECT_TRUE(exportButton->isActive());

    // Something else holds the keys when the export starts, as the popover and the save dialog did.
    f.field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.field->hasFocus(); }));
    ASSERT_TRUE(f.providers.notifier(showcaseExportProvider).begin(ShowcaseExportKind::video, 10));
    EXPECT_FALSE(exportButton->isActive()) << "drawn at half strength and deaf while busy";
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == f.screen->keyBindings(); }));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.host.findChild<TessarynDialogShell*>() != nullptr; }));
    f.providers.notifier(showcaseExportProvider).end();
    EXPECT_TRUE(exportButton->isActive());
}

}  // namespace
}  // namespace vd
