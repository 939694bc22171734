// The wells as a user meets them: hover chips and remove crosses only where the pointer is, a drop
// uses the first accepted file, a refused drop is reported once, and the grid appends only new
// pictures in drop order.
#include "framework/channels/binary_messenger.h"
#include "framework/providers/provider_container.h"
#include "runner/services/video_decoder.h"
#include "state/showcase/edit_scope/showcase_live_scene_registry.h"
#include "ui/showcase/screen_source/showcase_icon_grid_well.h"
#include "ui/showcase/screen_source/showcase_icon_well.h"
#include "ui/showcase/screen_source/showcase_media_well.h"
#include "ui/widgets/fitted_label.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace vd {
namespace {

using Paths = std::vector<std::string>;

// Drop claims are released through the event loop, so the tests call this between one drag and the
// next, and before a first drag when an earlier test may have left a claim behind.
void settle() {
    QCoreApplication::processEvents();
}

// Sends the enter or leave event straight to the widget, so the result does not depend on where
// the real pointer is. Both kinds are delivered synchronously, and the caller can check the widget
// right after.
void hover(QWidget* widget, bool on) {
    if (on) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &leave);
    }
}

TEST(ShowcaseMediaWellTest, ChipsShowOnlyOnAHoveredFilledWellAndDropsUseTheFirstAcceptedFile) {
    settle();  // claims another suite left for release
    ProviderContainer providers;
    Paths used;
    int refused = 0, chosen = 0, removed = 0;
    // The callbacks refer to the counters above, and the same options are reused for three wells
    // with only the path changed, so the counts add up over the whole test.
    ShowcaseMediaWellOptions options{.kind = ShowcaseMediaKind::picture,
                                     .path = std::nullopt,
                                     .extensions = {"png", "jpg"},
                                     .onChoose = [&] { ++chosen; },
                                     .onFile = [&](const std::string& p) { used.push_back(p); },
                                     .onRefused = [&] { ++refused; },
                                     .onRemove = [&] { ++removed; },
                                     .aspectRatio = 1.6};
    ShowcaseMediaWell empty(providers, options);
    empty.resize(280, 200);
    hover(empty.face(), true);
    EXPECT_TRUE(empty.removeChip().isEmpty());  // no chips without a file
    empty.dropWell()->dragEntered();
    // The text file is skipped, /b.PNG is taken although the list says png in lower case, and
    // /c.jpg is ignored because one file is enough. None of these files exist, so acceptance goes
    // by name.
    empty.dropWell()->dropped({"/a.txt", "/b.PNG", "/c.jpg"});
    EXPECT_EQ(used, Paths{"/b.PNG"});
    settle();
    empty.dropWell()->dragEntered();
    // Two unsuitable files in one drop count as a single refusal.
    empty.dropWell()->dropped({"/a.txt", "/b.gif"});
    EXPECT_EQ(refused, 1);
    settle();

    options.path = "/shots/home.png";
    ShowcaseMediaWell filled(providers, options);
    filled.resize(280, 200);
    filled.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&filled));
    // The window may have opened under the real pointer, so the hover state is cleared before the
    // chips are expected to be gone.
    hover(filled.face(), false);
    EXPECT_TRUE(filled.removeChip().isEmpty());
    hover(filled.face(), true);
    // An assertion rather than an expectation, because the clicks below take their position from
    // this rectangle.
    ASSERT_FALSE(filled.removeChip().isEmpty());
    QTest::mouseClick(filled.face(), Qt::LeftButton, {}, filled.removeChip().center().toPoint());
    QTest::mouseClick(filled.face(), Qt::LeftButton, {}, filled.replaceChip().center().toPoint());
    // A point outside both chips. Clicking the bare face chooses a file just as the replace chip
    // does, which gives two choices; the click on the remove chip adds none.
    QTest::mouseClick(filled.face(), Qt::LeftButton, {}, QPoint(20, 100));
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(chosen, 2);
    filled.dropWell()->dragEntered();  // a drag over the filled well hides the chips
    EXPECT_TRUE(filled.removeChip().isEmpty());
    // Ends the drag begun above, so that its claim can be released by the settle that follows.
    filled.dropWell()->dragLeft();
    settle();

    // A long file name is fitted to the column instead of widening the card past it.
    options.path = "/shots/" + std::string(120, 'n') + ".png";
    // With 120 letters the full name would be far wider than the 280 wide column, so the label has
    // to shorten it and the minimum width has to stay within the column.
    ShowcaseMediaWell longName(providers, options);
    EXPECT_LE(longName.minimumSizeHint().width(), 280);
    longName.resize(280, 200);
    auto* name = longName.findChild<FittedLabel*>();
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isCut());
}

TEST(ShowcaseIconWellTest, TheRemoveDotNeedsAnIconAndThePointerOverIt) {
    ProviderContainer providers;
    int removed = 0;
    // Only the remove callback is supplied; the others stay empty because nothing in this test
    // should need them.
    ShowcaseIconWellOptions options{.path = std::nullopt,
                                    .extensions = {"png"},
                                    .onChoose = {},
                                    .onFile = {},
                                    .onRefused = {},
                                    .onRemove = [&] { ++removed; },
                                    .nameField = nullptr};
    ShowcaseIconWell empty(providers, options);
    hover(empty.iconBox(), true);
    EXPECT_TRUE(empty.removeDotRect().isEmpty());
    EXPECT_EQ(empty.caption()->fullText(), QStringLiteral("Drop your app icon, or click to choose"));

    // A path with backslashes: the caption has to treat them as separators too and show only
    // Acme.png, whichever platform runs the test.
    options.path = "C:\\icons\\Acme.png";
    ShowcaseIconWell filled(providers, options);
    filled.resize(300, 80);
    filled.show();
    // Lets the layout and show events run before the caption's fitted lines are read.
    settle();
    EXPECT_EQ(filled.caption()->shown().lines, QStringList{QStringLiteral("Acme.png")});
    hover(filled.iconBox(), false);
    EXPECT_TRUE(filled.removeDotRect().isEmpty());
    hover(filled.iconBox(), true);
    const QRectF dot = filled.removeDotRect();
    ASSERT_FALSE(dot.isEmpty());
    // It stands 6 beyond the face's top and right edges.
    EXPECT_DOUBLE_EQ(dot.right(), ShowcaseIconWell::faceRect().right() + 6);
    EXPECT_DOUBLE_EQ(dot.top(), ShowcaseIconWell::faceRect().top() - 6);
    // Although the dot reaches past the face, its centre still belongs to the icon box, which is
    // the widget that receives the click.
    QTest::mouseClick(filled.iconBox(), Qt::LeftButton, {}, dot.center().toPoint());
    EXPECT_EQ(removed, 1);
}

TEST(ShowcaseIconGridWellTest, HoverRemoveDropsAndRefusals) {
    settle();
    ProviderContainer providers;
    std::vector<Paths> changes;
    int refused = 0;
    // The third icon is a name made of nothing but a leading dot and letters, kept for the label
    // check at the end. The onAdd and onRename callbacks stay empty.
    ShowcaseIconGridWell grid(providers, {.icons = {"/a/Mail.png", "/a/Maps.png", "/a/.png"},
                                          .names = {},
                                          .onRename = {},
                                          .extensions = {"png"},
                                          .onAdd = {},
                                          .onChanged = [&](const Paths& p) { changes.push_back(p); },
                                          .onRefused = [&] { ++refused; }});
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Tiles, remove crosses and name labels are found through object names built from their index
    // in the icon list.
    auto* tile = grid.findChild<QWidget*>(ShowcaseIconGridWell::tileKey(1));
    ASSERT_NE(tile, nullptr);
    hover(tile, true);
    EXPECT_EQ(grid.hoveredIndex(), 1);
    // Each tile has its own remove cross, and hovering tile 1 must reveal that one without
    // revealing its neighbour's.
    EXPECT_TRUE(grid.findChild<QWidget*>(ShowcaseIconGridWell::removeKey(1))->isVisible());
    EXPECT_FALSE(grid.findChild<QWidget*>(ShowcaseIconGridWell::removeKey(0))->isVisible());
    QTest::mouseClick(grid.findChild<QWidget*>(ShowcaseIconGridWell::removeKey(1)), Qt::LeftButton);
    ASSERT_EQ(changes.size(), 1u);
    // The grid reports the list it would like to have and does not change its own. The owner has
    // to pass the new list back, which this test never does, so Maps.png is still present in the
    // next expectation.
    EXPECT_EQ(changes[0], (Paths{"/a/Mail.png", "/a/.png"}));

    grid.dropWell()->dragEntered();
    // Mail.png is already listed and notes.txt is not accepted, so both are left out without a
    // refusal, and the two new pictures are appended in the order they were dropped.
    grid.dropWell()->dropped({"/a/Mail.png", "/b/One.png", "/b/notes.txt", "/b/Two.png"});
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1], (Paths{"/a/Mail.png", "/a/Maps.png", "/a/.png", "/b/One.png", "/b/Two.png"}));
    settle();
    grid.dropWell()->dragEntered();
    grid.dropWell()->dropped({"/a/Maps.png"});  // all listed already: nothing
    settle();
    grid.dropWell()->dragEntered();
    grid.dropWell()->dropped({"/b/notes.txt"});
    settle();
    // Neither the drop of a known picture nor the drop of a text file reports a change, so the
    // count stays where the mixed drop left it.
    EXPECT_EQ(changes.size(), 2u);
    // Only the last drop, which held no accepted file, counts as refused. A drop of pictures that
    // are all listed already is silent.
    EXPECT_EQ(refused, 1);

    // Default labels: the name without its last extension, a leading-dot name whole.
    auto label = [&grid](int i) { return grid.findChild<QWidget*>(ShowcaseIconGridWell::nameKey(i)); };
    ASSERT_NE(label(2), nullptr);
    // Editing is started by path and not by index, and the field opens with the default label.
    grid.startEditing("/a/.png");
    EXPECT_EQ(grid.nameField()->text(), QStringLiteral(".png"));
    // The field holds 24 characters at most, so 30 letters are cut to 24 even when the text is set
    // from code.
    grid.nameField()->setText(QString(30, QChar('x')));
    EXPECT_EQ(grid.nameField()->text().size(), 24);
}

// The Video card's well shows what the Picture card's does: the clip's first frame, read by the
// host's decoder, and its length.
TEST(ShowcaseMediaWellTest, AVideoWellShowsTheClipsFirstFrameAndLength) {
    QTemporaryDir folder;
    const QString clip = folder.filePath("clip.mp4");
    QProcess ffmpeg;
    // Generates the clip instead of relying on a stored one: 96 by 64 pixels at 10 frames a second
    // for 2 seconds, so 20 frames and a length of 2000 ms. It needs an ffmpeg with libx264 on the
    // path.
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=96x64:r=10:d=2", "-c:v", "libx264",
                            "-preset", "ultrafast", "-pix_fmt", "yuv420p", clip});
    // Also false when ffmpeg could not be started, so a machine without it fails here instead of
    // at the preview.
    ASSERT_TRUE(ffmpeg.waitForFinished(120000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    BinaryMessenger host;
    BinaryMessenger logic;
    // Joins the two ends in memory. The decoder answers on the host end, and the override below
    // gives the well the logic end. Both messengers are declared before their users and so outlive
    // them.
    BinaryMessenger::link(host, logic);
    VideoDecoder decoder(host);
    ProviderContainer providers({showcaseHostMessengerProvider.overrideWithValue(&logic)});
    ShowcaseMediaWell well(providers, {.kind = ShowcaseMediaKind::video,
                                       .path = clip.toStdString(),
                                       .extensions = {"mp4"},
                                       .onChoose = {},
                                       .onFile = {},
                                       .onRefused = {},
                                       .onRemove = {},
                                       .aspectRatio = 1.6});
    // The frame arrives asynchronously over the messengers, so events are pumped until a preview
    // exists, for up to a minute.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !well.preview().isNull(); }, 60000));
    // The preview keeps the clip's own pixel size and is not scaled to the well or to its aspect
    // ratio of 1.6.
    EXPECT_EQ(well.preview().size(), QSize(96, 64));
    EXPECT_EQ(well.clipLengthMs(), 2000);
}

}  // namespace
}  // namespace vd
