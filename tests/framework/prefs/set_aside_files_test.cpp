// The settings file a start could not use is kept on record for the window, once: set aside with
// where its copy went, or left unreadable where it is; a file that reads records nothing.
#include "framework/prefs/set_aside_files.h"
#include "framework/prefs/settings_preference_store.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <unistd.h>

#include <filesystem>

namespace vd {
namespace {

namespace fs = std::filesystem;

class SetAsideFilesTest : public ::testing::Test {
  protected:
    void SetUp() override { SetAsideFiles::reset(); }
    void TearDown() override { SetAsideFiles::reset(); }
    QTemporaryDir dir;
    const QString ini = dir.filePath("Vireldeck.ini");
};

TEST_F(SetAsideFilesTest, ASettingsFileThatIsNoFileIsRecordedOnceWithWhereItWent) {
    ASSERT_TRUE(fs::create_directory(ini.toStdString()));
    { SettingsPreferenceStore store(ini); }
    // A second store of the same file at the same start finds a fresh file: nothing more to tell.
    { SettingsPreferenceStore again(ini); }
    const std::vector<SetAsideFile> taken = SetAsideFiles::take();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].kind, SetAsideFileKind::settings);
    EXPECT_EQ(taken[0].file, fs::path(ini.toStdString()));
    ASSERT_TRUE(taken[0].asideAt);
    EXPECT_TRUE(fs::is_directory(*taken[0].asideAt)) << "the old copy is where the record says";
    EXPECT_TRUE(taken[0].asideAt->filename().string().starts_with("Vireldeck.ini.damaged-"));
    EXPECT_TRUE(SetAsideFiles::take().empty()) << "taken once";
}

// Root reads past any permission: a link to itself cannot be read by anyone.
TEST_F(SetAsideFilesTest, ASettingsFileThatCannotBeReadIsRecordedOnce) {
    ASSERT_EQ(::symlink("Vireldeck.ini", ini.toLocal8Bit().constData()), 0);
    {
        SettingsPreferenceStore store(ini);
        store.setString("tessaryn_a", "x");  // each write judges the file again
        store.setString("tessaryn_b", "y");
    }
    const std::vector<SetAsideFile> taken = SetAsideFiles::take();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].kind, SetAsideFileKind::settings);
    EXPECT_FALSE(taken[0].asideAt);
    EXPECT_NE(taken[0].problem.find(ini.toStdString()), std::string::npos) << taken[0].problem;
}

TEST_F(SetAsideFilesTest, ASoundOrMissingFileRecordsNothingAndTheListenerHearsOfEachNewRecord) {
    {
        SettingsPreferenceStore store(ini);
        store.setString("tessaryn_a", "x");
    }
    { SettingsPreferenceStore store(ini); }
    EXPECT_TRUE(SetAsideFiles::take().empty());
    int heard = 0;
    SetAsideFiles::setListener([&heard] { ++heard; });
    const SetAsideFile library{SetAsideFileKind::library, "/data/looks.json", "/data/looks.json.damaged-1", "why"};
    SetAsideFiles::record(library);
    SetAsideFiles::record(library);
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(SetAsideFiles::take(), std::vector<SetAsideFile>{library});
}

}  // namespace
}  // namespace vd
