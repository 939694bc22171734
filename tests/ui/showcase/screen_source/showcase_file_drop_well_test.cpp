// Drop claims: exactly one receiver acts on a drop, the claim outlives the event that ended the
// drag by one turn, and a well that never held a claim ignores a drop.
#include "ui/showcase/screen_source/showcase_file_drop_well.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace vd {
namespace {

using Paths = std::vector<std::string>;

// Notes what a well reports. The callbacks capture `this`, so a recorder must stay where it is and
// outlive its well, which is why each test declares it first.
struct Recorder {
    std::vector<Paths> files;
    int refused = 0;
    std::vector<bool> hover;
    ShowcaseFileDropWell::Options options(std::set<std::string> extensions, std::optional<size_t> maxFiles = {},
                                          bool enabled = true) {
        return {.extensions = std::move(extensions),
                .onFiles = [this](const Paths& paths) { files.push_back(paths); },
                .onRefused = [this] { ++refused; },
                .maxFiles = maxFiles,
                .enabled = enabled};
    }
};

// Walks one claim from the first well to the second: taken on entering, kept for a turn after
// leaving, then free for whichever well sees the next move.
TEST(ShowcaseFileDropWellTest, TheFirstWellUnderADragClaimsAndTheOtherStaysInertUntilItIsReleased) {
    Recorder a, b;
    ShowcaseFileDropWell first(a.options({"png"}));
    ShowcaseFileDropWell second(b.options({"png"}));
    second.setOnHoverChanged([&b](bool on) { b.hover.push_back(on); });

    first.dragEntered();
    second.dragEntered();
    EXPECT_TRUE(first.hovering());
    EXPECT_FALSE(second.hovering());
    second.dropped({"/x.png"});
    EXPECT_TRUE(b.files.empty());  // never held a claim: ignored

    first.dragLeft();
    EXPECT_TRUE(ModalDropScope::isClaimed());  // still held until the event has been handled
    second.dragMoved();
    EXPECT_FALSE(second.hovering());
    QCoreApplication::processEvents();
    EXPECT_FALSE(ModalDropScope::isClaimed());
    second.dragMoved();  // the next move claims
    EXPECT_TRUE(second.hovering());
    second.dropped({"/x.png"});
    EXPECT_EQ(b.files, (std::vector<Paths>{{"/x.png"}}));
    // The drop itself ends the hover, without a dragLeft.
    EXPECT_EQ(b.hover, (std::vector<bool>{true, false}));
    QCoreApplication::processEvents();
    EXPECT_FALSE(ModalDropScope::isClaimed());
}

TEST(ShowcaseFileDropWellTest, ADropRightAfterTheExitIsStillTakenAndAModalClaimKeepsWellsDark) {
    Recorder r;
    ShowcaseFileDropWell well(r.options({"png"}));
    well.dragEntered();
    well.dragLeft();
    well.dropped({"/late.png"});  // before the deferred removal ran
    EXPECT_EQ(r.files, (std::vector<Paths>{{"/late.png"}}));
    QCoreApplication::processEvents();

    // Stands for a claim held by something other than a well. Claims are shared between tests, so
    // the token has to be released at the end.
    const ModalDropScope::TokenPtr modal = ModalDropScope::claim();
    well.dragEntered();
    EXPECT_FALSE(well.hovering());
    well.dropped({"/x.png"});
    EXPECT_EQ(r.files.size(), 1u);
    ModalDropScope::release(modal);
}

TEST(ShowcaseFileDropWellTest, LimitsRefusalsAndADisabledWellThatStillClaims) {
    Recorder r;
    ShowcaseFileDropWell one(r.options({"png", "jpg"}, 1));
    one.dragEntered();
    // The extension filter runs before the limit: a.txt falls out, b.png takes the single place,
    // and c.jpg and d.png are cut. Limiting first would leave only a.txt and so nothing. Files cut
    // by the limit do not count as a refusal.
    one.dropped({"/a.txt", "/b.png", "/c.jpg", "/d.png"});
    EXPECT_EQ(r.files, (std::vector<Paths>{{"/b.png"}}));
    QCoreApplication::processEvents();
    one.dragEntered();
    one.dropped({"/a.txt", "/b.gif"});
    // One refusal for the whole drop, not one for each of its two files, and none left over from
    // the drop before.
    EXPECT_EQ(r.refused, 1);
    QCoreApplication::processEvents();
    one.dragEntered();
    one.dropped({});  // no items: nothing at all
    EXPECT_EQ(r.refused, 1);
    QCoreApplication::processEvents();

    Recorder d;
    ShowcaseFileDropWell disabled(d.options({"png"}, {}, false));
    disabled.dragEntered();
    EXPECT_TRUE(disabled.holdsClaim());  // so the window's project drop ignores the drop here
    EXPECT_FALSE(disabled.hovering());
    disabled.dropped({"/a.png"});
    EXPECT_TRUE(d.files.empty());
    QCoreApplication::processEvents();
    EXPECT_FALSE(ModalDropScope::isClaimed());
}

// Sends Qt's own events in place of direct calls, which covers the way from mime data and file
// URLs to the plain paths the callback gets.
TEST(ShowcaseFileDropWellTest, TakesRealDragEventsWithFileUrls) {
    Recorder r;
    ShowcaseFileDropWell well(r.options({"png"}));
    well.resize(200, 100);
    well.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&well));
    QMimeData mime;
    mime.setUrls(
        {QUrl::fromLocalFile(QStringLiteral("/tmp/a.png")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt"))});
    // Drag events only point at the mime data, so `mime` has to live until the drop has been
    // handled.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&well, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(well.hovering());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the files can be checked at once; only the release
    // of the claim needs a turn of the event loop.
    QCoreApplication::sendEvent(&well, &drop);
    EXPECT_EQ(r.files, (std::vector<Paths>{{"/tmp/a.png"}}));
    QCoreApplication::processEvents();
    EXPECT_FALSE(ModalDropScope::isClaimed());
}

}  // namespace
}  // namespace vd
