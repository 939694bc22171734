// A face registered on the UI thread reaches text laid out on a worker that had already laid
// the same family out in a fallback.
#include "canvas_test_support.h"

#include "framework/canvas/paragraph.h"
#include "framework/canvas/thread_font_cache.h"
#include "support/test_paths.h"

#include <QFile>
#include <QFontDatabase>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <limits>

namespace vd {
namespace {

double laidOutWidth() {
    Paragraph paragraph(QStringLiteral("Wavy Jiggle"), ParagraphStyle{QFont(QStringLiteral("Cal Sans"), 40)});
    paragraph.layout(std::numeric_limits<double>::infinity());
    return paragraph.longestLine();
}

// One thread for the whole test, as a pool's worker lives on between tasks.
class Worker {
  public:
    Worker() {
        _thread.start();
        _context.moveToThread(&_thread);
    }
    ~Worker() {
        _thread.quit();
        _thread.wait();
    }
    double width() {
        double measured = 0;
        QMetaObject::invokeMethod(
            &_context, [&] { measured = laidOutWidth(); }, Qt::BlockingQueuedConnection);
        return measured;
    }

  private:
    QThread _thread;
    QObject _context;
};

TEST(ThreadFontCacheTest, aWorkerThatLaidOutAFallbackUsesAFaceRegisteredSince) {
    if (QFontDatabase::families().contains(QStringLiteral("Cal Sans")))
        GTEST_SKIP() << "Cal Sans is already known here: run this test alone, as ctest does";
    Worker worker;
    const double fallback = worker.width();

    QFile face(test::assetsDir() + QStringLiteral("/fonts/CalSansVF.ttf"));
    ASSERT_TRUE(face.open(QIODevice::ReadOnly));
    ASSERT_GE(QFontDatabase::addApplicationFontFromData(face.readAll()), 0);
    ThreadFontCache::fontsChanged();
    const double here = laidOutWidth();
    ASSERT_NE(here, fallback) << "the face measures as the fallback did";

    EXPECT_EQ(worker.width(), here);
}

}  // namespace
}  // namespace vd
