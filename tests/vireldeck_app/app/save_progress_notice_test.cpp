#include "vireldeck_app/app/save_progress_notice.h"

#include "ui/widgets/tessaryn_notice_controller.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace vd {
namespace {

std::optional<TessarynNotice> shown(int id) {
    for (const TessarynNotice& notice : TessarynNoticeController::instance().notices())
        if (notice.id == id) return notice;
    return std::nullopt;
}

// A save of a second or less says nothing; a longer one shows a notice whose bar follows what the
// save reports from its own thread, and the notice goes with the save.
TEST(SaveProgressNotice, AppearsAfterAQuietSecondAndFollowsTheSave) {
    QElapsedTimer clock;
    clock.start();
    std::optional<int> id;
    {
        SaveProgressNotice progress(QStringLiteral("Saving Launch..."));
        std::thread([report = progress.reporter()] { report(0.25); }).join();
        ASSERT_TRUE(QTest::qWaitFor([&] { return progress.noticeId().has_value(); }, 30000));
        EXPECT_GE(clock.elapsed(), SaveProgressNotice::kQuietFor.count());
        id = progress.noticeId();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(*id) && shown(*id)->progress == 0.25; }, 30000));
        EXPECT_EQ(shown(*id)->message, "Saving Launch...");
        std::thread([report = progress.reporter()] { report(0.75); }).join();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown(*id) && shown(*id)->progress == 0.75; }, 30000));
    }
    EXPECT_FALSE(shown(*id)) << "the notice closes when the save ends";
}

}  // namespace
}  // namespace vd
