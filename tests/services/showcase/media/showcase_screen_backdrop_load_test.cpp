// The backdrop a screen picture lends its colours to: read and decoded on a worker, so the call
// returns before the picture is decoded, and only from a regular file within the caps.
#include "services/showcase/media/showcase_screen_media.h"

#include "support/settle_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace vd {
namespace {

using Backdrop = std::optional<GradientFill>;

// Loads a backdrop from real files in a temporary directory and waits for the worker through
// settle. One test covers timing and colour, the other the inputs that must yield no backdrop.
TEST(ShowcaseScreenBackdropLoad, ReturnsBeforeThePictureIsDecodedAndTakesItsColours) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shot.png"));
    // Six million pixels keep the worker busy long enough for the isReady check below to see an
    // unfinished task, yet stay under the cap of 100,000,000.
    QImage picture(3000, 2000, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 90));
    ASSERT_TRUE(picture.save(path));
    Task<Backdrop> loading = showcaseScreenBackdropLoad(path.toStdString(), 100'000'000);
    EXPECT_FALSE(loading.isReady()) << "the picture was decoded on the calling thread";
    const Backdrop backdrop = test::settle(loading);
    ASSERT_TRUE(backdrop);
    // One flat colour makes the expected stop exact: 200, 40, 90 is C8, 28, 5A in hex, with full
    // alpha in front.
    EXPECT_EQ(backdrop->stops.front().color, 0xFFC8285Au);
}

TEST(ShowcaseScreenBackdropLoad, GivesNoneForWhatIsNoPictureWithinTheCaps) {
    QTemporaryDir dir;
    const QString large = dir.filePath(QStringLiteral("large.png"));
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 90));
    ASSERT_TRUE(picture.save(large));
    const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
    // Opening a pipe that has no writer blocks a plain read, so a loader that skipped the file
    // type check could hang here instead of failing.
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    const QString text = dir.filePath(QStringLiteral("notes.png"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();
    struct Case {
        const char* what;
        QString path;
        std::int64_t maxPixels;
    };
    // The large picture has 200 × 200 = 40,000 pixels against a cap of 10,000. The other cases get
    // a generous cap, so only the file itself can be the reason for no result.
    for (const Case& c : {Case{"more pixels than the cap", large, 100 * 100}, Case{"a pipe", pipe, 100'000'000},
                          Case{"bytes of no picture", text, 100'000'000},
                          Case{"no file", dir.filePath(QStringLiteral("gone.png")), 100'000'000}}) {
        EXPECT_FALSE(test::settle(showcaseScreenBackdropLoad(c.path.toStdString(), c.maxPixels))) << c.what;
    }
}

}  // namespace
}  // namespace vd
