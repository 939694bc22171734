// A start that cannot use its settings file says so in the window, once, as well as in the log:
// a settings file that is no file is set aside, and the notice names it and where its copy went;
// one that cannot be read is left where it is, and the notice says the session runs on defaults.
#include "vireldeck_app/end_to_end/look_sweep/program_in_process_fixture.h"

#include "framework/prefs/settings_preference_store.h"
#include "support/keep_for_look.h"
#include "ui/widgets/tessaryn_brand_text.h"
#include "ui/widgets/tessaryn_notice_card.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

namespace {

using namespace vd::test;

constexpr int kStartCapMs = 180000;

struct Case {
    const char* name;
    std::function<void(const QString& ini)> make;
    const char* told;  // what the notice says beside the file's path
};

const Case kCases[] = {
    {"a folder in the settings file's place", [](const QString& ini) { ASSERT_TRUE(QDir().mkpath(ini)); },
     "Settings reset: ~/.config/Vireldeck/Vireldeck.ini was damaged and is kept beside it as Vireldeck.ini.damaged-"},
    // Root reads past any permission: a link to itself cannot be read by anyone.
    {"a settings file that cannot be read",
     [](const QString& ini) { ASSERT_EQ(::symlink("Vireldeck.ini", ini.toLocal8Bit().constData()), 0); },
     "~/.config/Vireldeck/Vireldeck.ini could not be read: this session uses the default settings"},
};

class OwnFilesAtStart : public ::testing::TestWithParam<int> {};

// The notices naming `path` that the window shows now.
std::vector<const vd::TessarynNoticeCard*> shownNoticesNaming(const QWidget& window, const QString& path) {
    std::vector<const vd::TessarynNoticeCard*> shown;
    for (const vd::TessarynNoticeCard* card : window.findChildren<vd::TessarynNoticeCard*>())
        if (card->isVisible() && card->notice().message.contains(path)) shown.push_back(card);
    return shown;
}

TEST_P(OwnFilesAtStart, TheWindowTellsOnceWhatBecameOfTheSettingsFile) {
    const Case& c = kCases[GetParam()];
    SCOPED_TRACE(c.name);
    if (const std::optional<QString> why = ProgramInProcess::cannotStart()) GTEST_SKIP() << why->toStdString();
    ProgramInProcess program;
    const QString folder = program.home() + "/.config/Vireldeck";
    const QString ini = folder + "/Vireldeck.ini";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_NO_FATAL_FAILURE(c.make(ini));
    program.start();
    // Named under the home folder, as the user knows it.
    const QString named = QStringLiteral("~/.config/Vireldeck/Vireldeck.ini");
    ASSERT_TRUE(waitUntil([&] { return !shownNoticesNaming(*program.window(), named).empty(); }, kStartCapMs))
        << "no notice names " << named.toStdString();
    // Judged again, as every write of a setting does: nothing new to tell.
    { vd::SettingsPreferenceStore again(ini); }
    QTest::qWait(500);
    const std::vector<const vd::TessarynNoticeCard*> cards = shownNoticesNaming(*program.window(), named);
    keepForLook(program.window()->grab().toImage(), QStringLiteral("own_files_notice_%1").arg(GetParam()));
    ASSERT_EQ(cards.size(), 1u);
    const QString message = cards.front()->notice().message;
    EXPECT_TRUE(message.contains(QString::fromLatin1(c.told))) << message.toStdString();
    EXPECT_FALSE(cards.front()->messageText()->shownText().endsWith(QChar(0x2026))) << "the whole message shows";
    const QStringList copies = QDir(folder).entryList({"Vireldeck.ini.damaged-*"}, QDir::AllEntries | QDir::System);
    if (QString::fromLatin1(c.told).contains("kept beside it")) {
        ASSERT_EQ(copies.size(), 1);
        EXPECT_TRUE(message.contains(copies.front())) << "the notice names where the old copy went";
    } else {
        EXPECT_TRUE(copies.isEmpty()) << "a file that cannot be read stays where it is";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnFilesAtStart, ::testing::Range(0, int(std::size(kCases))));

}  // namespace
