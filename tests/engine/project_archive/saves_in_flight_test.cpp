/*
 * Checks how running saves are counted and how quitting waits for them. Beginning a save hands
 * back the function that ends it; settle and waitBeforeQuit give futures that finish once no save
 * is left, or, with a network save, once the user quits anyway. The tests use one shared counter,
 * so each has to end what it began, or the next would start out busy.
 */
#include "engine/project_archive/saves_in_flight.h"

#include "engine/project_archive/project_archive_reader.h"
#include "engine/project_archive/project_archive_saver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <thread>

namespace vd {
namespace {

// Records notices instead of showing them. The handle is the index into notices, so entries are
// marked closed and stay in the list.
struct RecordedNotices : SaveNoticePresenter {
    struct Notice {
        QString text;
        QString action;
        std::function<void()> onAction;
        bool open = true;
    };
    int show(const QString& text, std::chrono::seconds, const QString& actionLabel,
             std::function<void()> action) override {
        notices.push_back({text, actionLabel, std::move(action)});
        return static_cast<int>(notices.size()) - 1;
    }
    void close(int handle) override { notices.at(static_cast<std::size_t>(handle)).open = false; }
    std::vector<Notice> notices;
};

// Gives up quietly after 5000 turns of at least 2 ms, ten seconds or more, so callers check the
// condition again themselves.
void processEventsUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST(SavesInFlight, SettleWaitsForSavesThatBeginMeanwhile) {
    SavesInFlight& saves = SavesInFlight::shared();
    EXPECT_TRUE(saves.settle().isFinished());
    auto first = saves.begin();
    QFuture<void> settled = saves.settle();
    // The running saves go 1, 2, 1, 0. If the repeated end counted, the total would reach 0 and
    // finish the future while the second save still runs.
    auto second = saves.begin();
    first();
    first();  // a second end does nothing
    EXPECT_FALSE(settled.isFinished());
    EXPECT_TRUE(saves.busy());
    second();
    EXPECT_TRUE(settled.isFinished());
    EXPECT_FALSE(saves.busy());
}

TEST(SavesInFlight, QuittingShowsANoticeAndOffersQuitAnywayOnlyForNetworkSaves) {
    SavesInFlight& saves = SavesInFlight::shared();
    RecordedNotices notices;
    EXPECT_TRUE(saves.waitBeforeQuit(notices).isFinished());
    EXPECT_TRUE(notices.notices.empty());

    auto local = saves.begin();
    QFuture<void> wait = saves.waitBeforeQuit(notices);
    ASSERT_EQ(notices.notices.size(), 1u);
    EXPECT_EQ(notices.notices[0].text, QString::fromUtf8("Finishing the save before quitting\u2026"));
    EXPECT_TRUE(notices.notices[0].action.isEmpty());

    // A network save that begins during the wait replaces the open notice with one that has an
    // action.
    auto network = saves.begin(true);
    ASSERT_EQ(notices.notices.size(), 2u);
    EXPECT_FALSE(notices.notices[0].open);
    EXPECT_EQ(notices.notices[1].action, "Quit anyway");
    notices.notices[1].onAction();
    EXPECT_TRUE(wait.isFinished());
    EXPECT_FALSE(notices.notices[1].open);
    // Quitting anyway ends the wait but not the saves, which still have to be ended below.
    EXPECT_TRUE(saves.busy());
    local();
    network();

    auto again = saves.begin();
    QFuture<void> second = saves.waitBeforeQuit(notices);
    again();
    EXPECT_TRUE(second.isFinished());
    EXPECT_FALSE(notices.notices.back().open);
}

TEST(SavesInFlight, ASaveCountsUntilItsFileIsWrittenOrItFails) {
    QTemporaryDir folder;
    const std::filesystem::path target = std::filesystem::path(folder.path().toStdString()) / "p.tessaryn";
    SavesInFlight& saves = SavesInFlight::shared();
    QFuture<std::filesystem::path> saved = saveProjectArchive({{"manifest.json", "{\"version\": 4}"}}, target);
    // The save is counted before the call returns, so no events need to run first.
    EXPECT_TRUE(saves.busy());
    processEventsUntil([&] { return !saves.busy(); });
    EXPECT_EQ(saved.result(), target);
    std::ifstream in(target, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(openProjectArchive(bytes.str()).version, 4);

    // The target is a regular file by now, so no folder can be made beneath it and the save must
    // fail.
    QFuture<std::filesystem::path> failed =
        saveProjectArchive({{"manifest.json", "{}"}}, target / "not-a-folder" / "x");
    processEventsUntil([&] { return !saves.busy(); });
    EXPECT_FALSE(saves.busy());
    // Waiting on the future rethrows the exception stored in it.
    EXPECT_THROW(failed.waitForFinished(), std::system_error);
}

}  // namespace
}  // namespace vd
