// A Showcase saved, the program quit and started again in the same home, the file reopened: the
// timeline and the picture come back as they were, and other zip readers accept the file.
#include "support/keep_for_look.h"
#include "support/pixels_apart.h"
#include "vireldeck_app/end_to_end/product_road/product_road_fixture.h"
#include "vireldeck_app/end_to_end/product_road/saved_file_peers.h"

#include <QJsonDocument>

namespace vd::test {
namespace {

constexpr int kQuitCapMs = 30000;

// Settings away from the starter's, so that a field the file drops shows.
QJsonObject edited(QJsonObject timeline) {
    // The object read here is a copy, so it is inserted again below; settings not named here keep
    // the template's values.
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    settings.insert(QStringLiteral("finish"), QStringLiteral("blue"));
    settings.insert(QStringLiteral("look"), QStringLiteral("golden_hour"));
    settings.insert(QStringLiteral("aspect"), QStringLiteral("4:5"));
    settings.insert(QStringLiteral("environment"), QStringLiteral("env_sunset"));
    timeline.insert(QStringLiteral("settings"), settings);
    return timeline;
}

// Compares what the program answers and draws before the save with what it does after a restart
// and reopen. The path lies in the program's home, which outlives the quit.
TEST_F(ProductRoad, ASavedShowcaseComesBackEqualAfterTheProgramRestarts) {
    if (const std::optional<std::string> why = missingTool({"unzip", "python3"})) GTEST_SKIP() << *why;
    const QString path = program.home() + QStringLiteral("/Kept showcase.vireldeck");
    const QJsonArray made = client({call(QStringLiteral("new_project"), {{QStringLiteral("seed"), 21}}),
                                    call(QStringLiteral("apply_showcase_template"),
                                         {{QStringLiteral("templateId"), QStringLiteral("tilt_turn")}})});
    ASSERT_EQ(made.size(), 2);
    const QJsonObject templ = answerOf(made[1]).value(QStringLiteral("timeline")).toObject();
    // A moment halfway through, in whole milliseconds: a duration of 5001 gives 2500. The same
    // arguments serve both renders, so the two pictures show the same moment.
    const int momentMs = templ[QStringLiteral("settings")][QStringLiteral("duration")].toInt() / 2;
    const QJsonObject png{{QStringLiteral("format"), QStringLiteral("png")}, {QStringLiteral("timeMs"), momentMs}};
    // The order matters: the edit is set first, then read back and drawn, and saved last, so the
    // file holds the state that was read and drawn.
    const QJsonArray before =
        client({call(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), edited(templ)}}),
                call(QStringLiteral("get_showcase")), call(QStringLiteral("render_appicon_showcase"), png),
                call(QStringLiteral("save_project"), {{QStringLiteral("path"), path}})});
    ASSERT_EQ(before.size(), 4);
    EXPECT_FALSE(answerOf(before[0]).contains(QStringLiteral("unread")));
    // The reference is the timeline the program gives back, not the one sent, so a change made
    // while setting it is not blamed on the file.
    const QJsonObject kept = answerOf(before[1]).value(QStringLiteral("timeline")).toObject();
    const QImage keptFrame = frameOf(before[2]);
    ASSERT_FALSE(keptFrame.isNull());
    keepForLook(keptFrame, QStringLiteral("saved_showcase_before_save"));
    EXPECT_EQ(answerOf(before[3]).value(QStringLiteral("path")).toString(), path);
    // Runs before the restart, so the other readers see the file as the first run of the program
    // saved it.
    expectPeersReadSavedProject(path);

    // The old process must be gone before start is called again, and the endpoint must be awaited
    // anew before the next client run.
    ASSERT_TRUE(program.quit(kQuitCapMs)) << "the program did not quit cleanly\n" << program.log().toStdString();
    program.start();
    ASSERT_TRUE(program.waitForEndpoint(kProgramStartCapMs)) << program.log().toStdString();
    const QJsonArray after =
        client({call(QStringLiteral("open_project"), {{QStringLiteral("path"), path}}),
                call(QStringLiteral("get_showcase")), call(QStringLiteral("render_appicon_showcase"), png)});
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(answerOf(after[0]).value(QStringLiteral("path")).toString(), path);
    const QJsonObject reopened = answerOf(after[1]).value(QStringLiteral("timeline")).toObject();
    // Whole objects are compared, so a field that is lost, added or changed anywhere in the
    // timeline fails; the order of keys does not count.
    EXPECT_EQ(reopened, kept) << "before:\n"
                              << QJsonDocument(kept).toJson().toStdString() << "after:\n"
                              << QJsonDocument(reopened).toJson().toStdString();
    // The allowance below is a thousandth of the frame's pixels: a 1080 x 1350 frame may have 1458
    // that differ. It is worked out from the first frame, which was checked for null before the
    // save.
    const QImage reopenedFrame = frameOf(after[2]);
    ASSERT_FALSE(reopenedFrame.isNull());
    keepForLook(reopenedFrame, QStringLiteral("saved_showcase_after_reopen"));
    // The same scene on the same software renderer: at most a few pixels of rounding apart.
    EXPECT_LE(pixelsApart(keptFrame, reopenedFrame, 2), int64_t(keptFrame.width()) * keptFrame.height() / 1000);
}

}  // namespace
}  // namespace vd::test
