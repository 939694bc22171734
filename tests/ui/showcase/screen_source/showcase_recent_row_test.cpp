// The recent media row: only files still on disk, nothing at all without one, a video's poster
// once it arrives, and the picked path handed back.
#include "ui/showcase/screen_source/showcase_recent_row.h"

#include "framework/providers/provider_container.h"
#include "ui/showcase/screen_source/showcase_screen_media_providers.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace vd {
namespace {

// The picture is larger than a few pixels but tiny to decode, and its path comes back even if the
// save failed.
std::string solidPicture(const QTemporaryDir& dir, const char* name, QColor colour) {
    QImage picture(96, 60, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = dir.filePath(QString::fromLatin1(name));
    picture.save(path);
    return path.toStdString();
}

// How much of the thumbnail's middle is `colour`.
double shareOf(QWidget* thumb, QColor colour) {
    // Grabbing paints the widget as it is now, so repeated calls see a poster that has arrived in
    // between.
    const QImage shot = thumb->grab().toImage();
    int hits = 0;
    int all = 0;
    // Looks at the middle half in each direction, so rounded corners or borders do not count. A
    // shot 60 high is read from row 15 to row 44.
    for (int y = shot.height() / 4; y < shot.height() * 3 / 4; ++y)
        for (int x = shot.width() / 4; x < shot.width() * 3 / 4; ++x, ++all) {
            const QColor c = shot.pixelColor(x, y);
            // The three channel differences are summed, which allows for slight blending. Against
            // magenta, (250, 10, 245) differs by 5 + 10 + 10 = 25 and counts, while (240, 10, 245)
            // differs by 35 and does not.
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) < 30)
                ++hits;
        }
    // An empty grab gives a share of 0 instead of dividing by zero.
    return all ? double(hits) / all : 0;
}

TEST(ShowcaseRecentRowTest, OnlyFilesStillOnDiskAreOfferedAndNoneLeavesNothing) {
    QTemporaryDir dir;
    ProviderContainer providers;
    const std::string first = solidPicture(dir, "first.png", Qt::red);
    const std::string gone = solidPicture(dir, "gone.png", Qt::green);
    const std::string last = solidPicture(dir, "last.png", Qt::blue);
    // Removed before the row is built: the path is well formed, but nothing lies behind it any
    // more.
    QFile::remove(QString::fromStdString(gone));

    ShowcaseRecentRow row(providers, {.paths = {first, gone, last}});
    EXPECT_EQ(row.shownPaths(), (std::vector<std::string>{first, last}));
    EXPECT_NE(row.findChild<QWidget*>(ShowcaseRecentRow::itemKey(first)), nullptr);
    EXPECT_EQ(row.findChild<QWidget*>(ShowcaseRecentRow::itemKey(gone)), nullptr);
    EXPECT_NE(row.findChild<QLabel*>(), nullptr) << "the heading";

    // There are two ways to have nothing to offer: an empty list, and a list whose one file is
    // gone. Both have to end in the same empty row.
    for (const std::vector<std::string>& paths : {std::vector<std::string>{}, std::vector<std::string>{gone}}) {
        ShowcaseRecentRow empty(providers, {.paths = paths});
        EXPECT_TRUE(empty.shownPaths().empty());
        EXPECT_EQ(empty.findChild<QLabel*>(), nullptr) << "not even the heading";
        // A maximum height of 0 means the empty row takes no room in the layout around it.
        EXPECT_EQ(empty.maximumHeight(), 0);
    }
}

TEST(ShowcaseRecentRowTest, AVideoShowsItsGlyphUntilThePosterArrivesAndAClickPicksEvenADamagedFile) {
    QTemporaryDir dir;
    // Neither file decodes: the video's poster is faked, and the damaged picture is still offered.
    const std::string video = dir.filePath(QStringLiteral("clip.mov")).toStdString();
    const QString damagedPath = dir.filePath(QStringLiteral("damaged.png"));
    for (const QString& path : {QString::fromStdString(video), damagedPath}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }

    // A QPromise cannot be copied, so a shared pointer lets the test and the faked loader hold the
    // same one. The test decides when the poster arrives.
    auto poster = std::make_shared<QPromise<ShowcaseVideoPoster>>();
    poster->start();
    ProviderContainer providers({showcaseVideoPosterLoadProvider.overrideWithValue(
        ShowcaseVideoPosterLoad([poster](std::string) -> Task<ShowcaseVideoPoster> {
            // The future is a local of the coroutine, so nothing captured by the lambda is touched
            // once the wait has begun.
            QFuture<ShowcaseVideoPoster> ready = poster->future();
            co_return co_await ready;
        }))});
    std::vector<std::string> picked;
    // `picked` is captured by reference and declared before the row, so it outlives the callback
    // that fills it.
    ShowcaseRecentRow row(providers, {.paths = {video, damagedPath.toStdString()},
                                      .onPick = [&](const std::string& path) { picked.push_back(path); },
                                      .isVideo = [](const std::string& path) { return path.ends_with(".mov"); }});
    row.resize(300, 60);
    row.show();
    QWidget* clip = row.findChild<QWidget*>(ShowcaseRecentRow::itemKey(video));
    ASSERT_NE(clip, nullptr);
    const QColor magenta(255, 0, 255);
    // The promise has no result yet, so hardly any of the thumbnail may be in the poster's colour.
    EXPECT_LT(shareOf(clip, magenta), 0.05) << "the video glyph while the poster loads";

    QImage frame(160, 90, QImage::Format_RGB32);
    frame.fill(magenta);
    // Both calls are needed: the waiting coroutine resumes when the future finishes, not when a
    // result is added.
    poster->addResult(ShowcaseVideoPoster{frame, 1000});
    poster->finish();
    // Runs the event loop while it polls, so the poster can reach the thumbnail and be painted.
    // The wait ends as soon as over 90% of the middle is magenta.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shareOf(clip, magenta) > 0.9; }, 10000));

    QWidget* broken = row.findChild<QWidget*>(ShowcaseRecentRow::itemKey(damagedPath.toStdString()));
    ASSERT_NE(broken, nullptr);
    // The clicks come in the reverse of the row's order, so the list below proves that each item
    // hands back its own path.
    QTest::mouseClick(broken, Qt::LeftButton);
    QTest::mouseClick(clip, Qt::LeftButton);
    EXPECT_EQ(picked, (std::vector<std::string>{damagedPath.toStdString(), video}));
}

}  // namespace
}  // namespace vd
