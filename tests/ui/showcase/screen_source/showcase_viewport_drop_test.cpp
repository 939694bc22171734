// Files dropped on the viewport: icon-like pictures become the own icon, other media go onto the
// screens in one "Screen" step (with the seeded backdrop taking the picture's colours), extra files
// are reported, and a project file is only opened.
#include "ui/showcase/screen_source/showcase_viewport_drop.h"

#include "framework/async/one_shot_gate.h"
#include "framework/providers/provider_container.h"
#include "services/export/state/showcase_export_notifier.h"
#include "framework/storage/app_data_directory.h"
#include "state/showcase/edit_scope/appicon_studio_controller_edits.h"
#include "state/showcase/edit_scope/showcase_edit_scope.h"
#include "state/showcase/histories/showcase_histories.h"
#include "state/showcase/scene/showcase_scene_providers.h"
#include "state/studio/appicon_studio_controller.h"
#include "ui/showcase/screen_source/showcase_screen_media_commit.h"
#include "ui/showcase/screen_source/showcase_screen_media_providers.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace vd {
namespace {

// A default-constructed fill. The stubbed backdrop load and the expectations each build their own
// copy, so they can be compared for equality without sharing an object.
GradientFill someGradient() {
    GradientFill fill;
    return fill;
}

// Declaration order matters here. The list of loads, the slow path and the gate come before the
// providers, because the load stub reads them through this and they have to outlive it. studio,
// edits and history then hang off the providers, and the constructor body runs only after all
// members exist.
struct Fixture {
    explicit Fixture(bool hasCover = false)
        : providers({showcaseHasCoverScreenProvider.overrideWithValue(hasCover),
                     showcaseScreenBackdropLoadProvider.overrideWithValue(
                         [this](std::string path) -> Task<std::optional<GradientFill>> {
                             // Recorded before the wait below, so a test can see that a load has
                             // begun while it is still held at the gate.
                             backdropLoads.push_back(path);
                             if (path == slowPath) co_await slowLoad;
                             co_return someGradient();
                         })}) {
        const std::filesystem::path data = temp.path().toStdString();
        // The suppliers are process-wide, so the newest fixture decides the data directory when a
        // test holds two. The path is captured by value because the local variable is gone by the
        // time the lambdas run.
        AppDataDirectory::setSuppliers([data] { return data; }, [data] { return data / "fallback"; });
        std::filesystem::create_directories(data / "showcase");
        ShowcaseTimeline timeline;
        // The seed colour and the single backdrop key at 0 share the value 0xFFE8E4DC, which makes
        // this a showcase whose backdrop is still the seeded one. The tests that expect a picture
        // to trigger a backdrop load depend on that match.
        timeline.settings.seedBackdrop = 0xFFE8E4DC;
        timeline.backdrop.push_back(ShowcaseKeyframe<ShowcaseBackdropKey>{0, ShowcaseBackdropKey{0xFFE8E4DC}});
        studio.setShowcase(timeline);
        // Not kept by the fixture: the scope is handed the host as its parent, as is the drop on
        // the next line. Both are given references to members declared before host, which are
        // therefore destroyed after it.
        new ShowcaseEditScope(history, CommandContext{.appIconStudio = &edits}, &host);
        drop = new ShowcaseViewportDrop(providers, new QWidget, &host);
        TessarynNoticeController& notices = TessarynNoticeController::instance();
        // The notice controller is a singleton that outlives the fixture, so notices from earlier
        // tests are closed here. A second fixture in the same test also clears the first one's
        // notices, so those have to be checked before it is built.
        for (const TessarynNotice& notice : notices.notices()) notices.close(notice.id);
    }
    // Takes back the suppliers that point into the temporary folder, which is deleted together
    // with this fixture.
    ~Fixture() { AppDataDirectory::setSuppliers({}, {}); }

    // Writes a real file, since the drop decides by the picture's pixel size and not by its name
    // alone. The extension in the name selects the format that gets written.
    std::string picture(const QString& name, int width, int height) {
        const QString path = temp.filePath(name);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 90));
        image.save(path);
        return path.toStdString();
    }
    // The drop finishes asynchronously, so this pumps events until the undo stack changes size,
    // for at most ten seconds. A timeout is not reported here; callers find out from their own
    // checks on the history or settings.
    void dropNow(const std::vector<std::string>& paths) {
        const size_t before = history.undoStack().size();
        (void)applyShowcaseViewportDrop(providers, drop, paths);
        QTest::qWaitFor([&] { return history.undoStack().size() != before; }, 10000);
    }
    // Refers to the showcase currently held by the provider. Tests that want other settings copy
    // the result, change the copy and pass it back through setShowcase.
    const ShowcaseSettings& settings() { return providers.read(appIconStudioProvider).showcase->settings; }
    // Gives an empty text when there is no step, so a failed expectation prints a mismatch instead
    // of calling back() on an empty stack.
    std::string lastLabel() { return history.undoStack().empty() ? "" : history.undoStack().back().command->label(); }
    std::vector<QString> noticeTexts() {
        std::vector<QString> out;
        for (const TessarynNotice& notice : TessarynNoticeController::instance().notices())
            out.push_back(notice.message);
        return out;
    }

    QTemporaryDir temp;
    // Paths in the order their backdrop was asked for; an empty list means that no load was
    // started.
    std::vector<std::string> backdropLoads;
    // The backdrop load of this path waits for the gate.
    std::string slowPath;
    OneShotGate slowLoad;
    ProviderContainer providers;
    AppIconStudioController& studio = providers.notifier(appIconStudioProvider);
    AppIconStudioControllerEdits edits{studio};
    HistoryManager history{providers.notifier(showcaseHistoryStateProvider)};
    QWidget host;
    // Belongs to host through Qt parenting. A test may delete it early, because a deleted child
    // removes itself from its parent.
    ShowcaseViewportDrop* drop = nullptr;
};

// The sides may differ by two percent at most: 1000 by 1019 is 1.9 percent off and still makes an
// icon, while 1000 by 1021 is 2.1 percent off and goes on the screen. The 63 by 63 case is
// perfectly square yet refused as an icon, so there is also a minimum size, above 63.
TEST(ShowcaseViewportDropTest, AnIconLikePictureBecomesTheOwnIconWithinTwoPercent) {
    struct Case {
        int width, height;
        bool icon;
    };
    for (const Case& c :
         {Case{1024, 1024, true}, Case{1000, 1019, true}, Case{1000, 1021, false}, Case{63, 63, false}}) {
        // A fresh fixture for each case, so the history and the recent media lists start empty and
        // exact comparisons hold.
        Fixture f;
        ShowcaseSettings screenVideo = f.settings();
        // The cover starts with a video so that the icon case proves both screens are switched
        // back to the app icon, not merely left on it.
        screenVideo.outerScreen = VideoScreen{"/old.mp4"};
        // Setting the showcase directly on the studio adds no undo step, which is why exactly one
        // step is expected after the drop.
        f.studio.setShowcase(f.providers.read(appIconStudioProvider).showcase->copyWith(screenVideo));
        const std::string path = f.picture(QStringLiteral("p.png"), c.width, c.height);
        f.dropNow({path});
        ASSERT_EQ(f.history.undoStack().size(), 1u) << c.width << "x" << c.height;
        // Icons and screen media have separate recent lists; a dropped file is entered in the one
        // that matches how it was used.
        const auto& recent = f.providers.read(showcaseRecentMediaProvider);
        if (c.icon) {
            EXPECT_EQ(f.lastLabel(), "Your icon");
            EXPECT_EQ(f.settings().iconImage, path);
            EXPECT_EQ(f.settings().screen, ShowcaseScreenSource(AppIconScreen{}));
            EXPECT_EQ(f.settings().outerScreen, ShowcaseScreenSource(AppIconScreen{}));
            EXPECT_EQ(recent.icons, std::vector<std::string>{path});
            EXPECT_TRUE(recent.screen.empty());
        } else {
            EXPECT_EQ(f.lastLabel(), "Screen");
            EXPECT_EQ(f.settings().screen, ShowcaseScreenSource(PictureScreen{path}));
            EXPECT_EQ(recent.screen, std::vector<std::string>{path});
        }
    }
}

TEST(ShowcaseViewportDropTest, ThreePicturesOnAPhoneUseTheFirstAndSaySoAndTheLaptopNeverMakesAnIcon) {
    Fixture f;
    const std::string a = f.picture(QStringLiteral("a.png"), 1024, 1024);
    const std::string b = f.picture(QStringLiteral("b.png"), 400, 800);
    f.dropNow({a, b, f.picture(QStringLiteral("c.png"), 400, 800)});
    ASSERT_EQ(f.history.undoStack().size(), 1u);  // two squares dropped together never make an icon
    EXPECT_EQ(f.lastLabel(), "Screen");
    EXPECT_EQ(f.settings().screen, ShowcaseScreenSource(PictureScreen{a}));
    // One notice covers both files left over, b and c, rather than one notice for each.
    EXPECT_EQ(f.noticeTexts(),
              std::vector<QString>{QStringLiteral("One screen on this device - the first file was used.")});

    // The same 1024 by 1024 picture that becomes the icon on the default device goes on the screen
    // here, so the device id takes part in the decision.
    Fixture laptop;
    ShowcaseSettings settings = laptop.settings();
    settings.deviceId = "macbook_pro";
    laptop.studio.setShowcase(laptop.providers.read(appIconStudioProvider).showcase->copyWith(settings));
    const std::string square = laptop.picture(QStringLiteral("sq.png"), 1024, 1024);
    laptop.dropNow({square});
    EXPECT_EQ(laptop.lastLabel(), "Screen");
    EXPECT_EQ(laptop.settings().screen, ShowcaseScreenSource(PictureScreen{square}));
}

TEST(ShowcaseViewportDropTest, APictureOnASeededShowcaseTakesTheBackdropInTheSameStepAndUndoRestoresBoth) {
    Fixture f;
    // Copied by value before the drop, so that the comparison after the undo is made against the
    // old contents and not against the live showcase.
    const ShowcaseTimeline before = *f.providers.read(appIconStudioProvider).showcase;
    const std::string path = f.picture(QStringLiteral("shot.png"), 600, 1200);
    f.dropNow({path});
    ASSERT_EQ(f.history.undoStack().size(), 1u);
    EXPECT_EQ(f.backdropLoads, std::vector<std::string>{path});
    EXPECT_EQ(f.settings().backdropGradient, someGradient());
    // A single undo has to bring back the old screen and the old backdrop together, which works
    // only because both changes were committed in one command.
    f.history.undo(CommandContext{.appIconStudio = &f.edits});
    EXPECT_EQ(*f.providers.read(appIconStudioProvider).showcase, before);

    // A backdrop the user chose is left alone, and a video never asks for one.
    Fixture chosen;
    ShowcaseSettings settings = chosen.settings();
    // The seeded colour and its key are still in place here; the chosen backdrop image alone has
    // to be enough to stop the load.
    settings.backdropImage = "/photos/beach.jpg";
    chosen.studio.setShowcase(chosen.providers.read(appIconStudioProvider).showcase->copyWith(settings));
    chosen.dropNow({chosen.picture(QStringLiteral("s.png"), 600, 1200)});
    // Meaningful only because dropNow has already waited for the step: a load for this picture
    // would have been recorded by now.
    EXPECT_TRUE(chosen.backdropLoads.empty());
    EXPECT_EQ(chosen.settings().backdropImage, "/photos/beach.jpg");
}

TEST(ShowcaseViewportDropTest, APictureStillBeingReadLandsUnlessAnotherWasChosenForItsScreenMeanwhile) {
    // The drop that asked is rebuilt while the picture is read: the choice still lands.
    Fixture rebuilt;
    // Has to be set before the drop, or the load would run through without stopping at the gate.
    rebuilt.slowPath = rebuilt.picture(QStringLiteral("slow.png"), 400, 800);
    (void)applyShowcaseViewportDrop(rebuilt.providers, rebuilt.drop, {rebuilt.slowPath});
    // The load is now known to be held at the gate, so the deletion that follows really happens in
    // the middle of the drop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rebuilt.backdropLoads.empty(); }, 10000));
    // The running choice was started with this pointer and must finish without the widget.
    delete rebuilt.drop;
    rebuilt.slowLoad.open();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rebuilt.history.undoStack().empty(); }, 10000));
    EXPECT_EQ(rebuilt.settings().screen, ShowcaseScreenSource(PictureScreen{rebuilt.slowPath}));

    // Another picture dropped on the same screen meanwhile is what the screen keeps.
    Fixture f;
    f.slowPath = f.picture(QStringLiteral("slow.png"), 400, 800);
    (void)applyShowcaseViewportDrop(f.providers, f.drop, {f.slowPath});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.backdropLoads.empty(); }, 10000));
    const std::string later = f.picture(QStringLiteral("later.png"), 400, 800);
    // This path is not the slow one, so its load passes straight through and its step lands while
    // the first drop is still waiting.
    f.dropNow({later});
    f.slowLoad.open();
    QCoreApplication::processEvents();
    // The step counted is the later picture's. The released slow choice finds itself outdated and
    // adds neither a step nor a screen change.
    ASSERT_EQ(f.history.undoStack().size(), 1u);
    EXPECT_EQ(f.settings().screen, ShowcaseScreenSource(PictureScreen{later}));

    // A later choice makes stale only the choices for its own screens.
    const ShowcaseScreenChoice inner(f.providers, {ShowcaseScreenSlot::main});
    // Shares no slot with the choice before it, so both remain the latest for their own screen.
    const ShowcaseScreenChoice cover(f.providers, {ShowcaseScreenSlot::outer});
    EXPECT_TRUE(inner.isLatest());
    EXPECT_TRUE(cover.isLatest());
    // Names both slots, so constructing it is enough to outdate the two choices above.
    const ShowcaseScreenChoice both(f.providers, {ShowcaseScreenSlot::main, ShowcaseScreenSlot::outer});
    EXPECT_FALSE(inner.isLatest());
    EXPECT_FALSE(cover.isLatest());
    EXPECT_TRUE(both.isLatest());
}

TEST(ShowcaseViewportDropTest, AFoldableTakesTwoFilesAndAClosedOneTakesOneOnTheCover) {
    Fixture open(true);
    const std::string a = open.picture(QStringLiteral("a.png"), 400, 800);
    const std::string b = open.picture(QStringLiteral("b.png"), 400, 800);
    // On an open foldable the files fill the cover first and the main screen second: a goes
    // outside, b inside, and c is left over and reported. Both screens change in one step.
    open.dropNow({a, b, open.picture(QStringLiteral("c.png"), 400, 800)});
    ASSERT_EQ(open.history.undoStack().size(), 1u);
    EXPECT_EQ(open.settings().outerScreen, ShowcaseScreenSource(PictureScreen{a}));
    EXPECT_EQ(open.settings().screen, ShowcaseScreenSource(PictureScreen{b}));
    EXPECT_EQ(open.noticeTexts(),
              std::vector<QString>{QStringLiteral("This device has two screens - the first two files were used.")});

    Fixture closed(true);
    ShowcaseTimeline timeline = *closed.providers.read(appIconStudioProvider).showcase;
    // One fold key of 30.0 at the start counts as closed. The first fixture has no fold keys and
    // is treated as open.
    timeline.fold.push_back(ShowcaseKeyframe<ShowcaseFoldKey>{0, ShowcaseFoldKey{30.0}});
    closed.studio.setShowcase(timeline);
    const std::string c = closed.picture(QStringLiteral("c.png"), 400, 800);
    closed.dropNow({c});
    EXPECT_EQ(closed.settings().outerScreen, ShowcaseScreenSource(PictureScreen{c}));
    // The main screen keeps the app icon, which shows that a closed device takes the file on its
    // cover only.
    EXPECT_EQ(closed.settings().screen, ShowcaseScreenSource(AppIconScreen{}));
}

TEST(ShowcaseViewportDropTest, ARealDropOfAProjectWithPicturesOnlyOpensTheProject) {
    Fixture f;
    std::vector<std::string> opened;
    // The handler is a process-wide slot and this lambda refers to a local vector, so it is reset
    // further down, before the vector goes away.
    ShowcaseProjectDrop::handler() = [&opened](const std::string& path) { opened.push_back(path); };
    f.drop->resize(300, 300);
    f.host.resize(300, 300);
    // Qt reports a child as visible only while its ancestors are shown, so the overlay checks need
    // the host on screen.
    f.host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.host));
    QMimeData mime;
    const std::string picture = f.picture(QStringLiteral("a.png"), 400, 800);
    // The picture comes first in the list, so the project wins by its kind and not by its
    // position. The project file is never created; its name is enough to recognise it.
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(picture)),
                  QUrl::fromLocalFile(f.temp.filePath(QStringLiteral("Demo.vireldeck")))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.drop, &enter);
    EXPECT_TRUE(f.drop->overlay()->isVisible());
    QDropEvent dropEvent(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.drop, &dropEvent);
    EXPECT_FALSE(f.drop->overlay()->isVisible());
    EXPECT_EQ(opened, std::vector<std::string>{f.temp.filePath(QStringLiteral("Demo.vireldeck")).toStdString()});
    // Gives a screen change started by the picture the chance to show up before the history is
    // checked for being empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.history.undoStack().empty());
    ShowcaseProjectDrop::handler().reset();
    // With no handler in the slot, open reports false.
    EXPECT_FALSE(ShowcaseProjectDrop::open("/x.vireldeck"));

    // Files none of which can go on a screen: the warning, nothing else.
    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))});
    QDragEnterEvent again(QPoint(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.drop, &again);
    QDropEvent refused(QPointF(100, 100), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.drop, &refused);
    // Being the only notice, it also shows that the project drop above reported nothing about its
    // unused picture.
    EXPECT_EQ(f.noticeTexts(),
              std::vector<QString>{QStringLiteral("Drop a picture or a video to put it on the screen.")});
}

TEST(ShowcaseViewportDropTest, DuringAnExportTheViewportIgnoresDropsAndKeepsTheWindowFromOpeningThem) {
    // The drop claim is process-wide, so events queued by earlier tests, releases included, are
    // run before this one looks at it.
    QCoreApplication::processEvents();
    Fixture f;
    std::vector<std::string> opened;
    // The address of the fixture serves as the owner key, and uninstall has to be called with the
    // same address.
    ShowcaseProjectDrop::install(&f, [&opened](const std::string& path) { opened.push_back(path); });
    (void)f.providers.notifier(showcaseExportProvider).begin(ShowcaseExportKind::video, 10);
    EXPECT_TRUE(ModalDropScope::isClaimed());  // the window's own project drop stands aside
    f.drop->dragEntered();
    EXPECT_FALSE(f.drop->hovering());
    EXPECT_FALSE(f.drop->overlay()->isVisible());
    // Holds a project and a readable picture, so both ways a drop can act are shown to be closed
    // during an export.
    f.drop->dropped({"/x/Demo.vireldeck", f.picture(QStringLiteral("a.png"), 400, 800)});
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(f.history.undoStack().empty());

    f.providers.notifier(showcaseExportProvider).end();
    // The claim is released from the event loop, so events are processed before it is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ModalDropScope::isClaimed());
    ShowcaseProjectDrop::uninstall(&f);
    ShowcaseProjectDrop::uninstall(&opened);  // not the owner: no effect on an empty slot either
    EXPECT_FALSE(ShowcaseProjectDrop::open("/x.vireldeck"));
}

}  // namespace
}  // namespace vd
