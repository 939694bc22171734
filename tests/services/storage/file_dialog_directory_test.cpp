/*
 * Remembers, for each purpose of a file dialog, the folder used last, and gives it back only while
 * it exists. The folder is kept as text in a preference store under one key per purpose; an
 * in-memory store stands in here, so the tests can compare the stored text with the answer.
 */
#include "services/storage/file_dialog_directory.h"
#include "framework/prefs/memory_preference_store.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace vd {
namespace {

namespace fs = std::filesystem;

TEST(FileDialogDirectoryTest, EachPurposeKeepsItsOwnExistingFolder) {
    QTemporaryDir temp;
    const fs::path videos = fs::path(temp.path().toStdString()) / "Videos";
    const fs::path exports = fs::path(temp.path().toStdString()) / "Exports";
    fs::create_directories(videos);
    fs::create_directories(exports);
    MemoryPreferenceStore prefs;

    EXPECT_EQ(QCoro::waitFor(FileDialogDirectory::last(prefs, FileDialogPurpose::importImage)), std::nullopt);
    QCoro::waitFor(
        FileDialogDirectory::rememberFile(prefs, FileDialogPurpose::importImage, (videos / "clip.mov").string()));
    QCoro::waitFor(FileDialogDirectory::rememberDir(prefs, FileDialogPurpose::exportFile, exports.string()));
    EXPECT_EQ(prefs.getString("tessaryn_last_dir_import"), videos.string());
    EXPECT_EQ(prefs.getString("tessaryn_last_dir_export"), exports.string());
    EXPECT_EQ(QCoro::waitFor(FileDialogDirectory::last(prefs, FileDialogPurpose::importImage)), videos.string());
    EXPECT_EQ(QCoro::waitFor(FileDialogDirectory::last(prefs, FileDialogPurpose::exportFile)), exports.string());
    // A purpose never used answers nothing and does not borrow another's folder.
    EXPECT_EQ(QCoro::waitFor(FileDialogDirectory::last(prefs, FileDialogPurpose::projects)), std::nullopt);

    // A removed folder answers nothing but stays stored until the next choice.
    fs::remove(videos);
    EXPECT_EQ(QCoro::waitFor(FileDialogDirectory::last(prefs, FileDialogPurpose::importImage)), std::nullopt);
    EXPECT_EQ(prefs.getString("tessaryn_last_dir_import"), videos.string());
}

TEST(FileDialogDirectoryTest, PurposesMapToTheirPreferenceKeys) {
    // These keys name stored preferences, so changing one would lose the folder remembered under
    // it. EXPECT_STREQ compares the characters, not the pointers.
    EXPECT_STREQ(fileDialogPreferenceKey(FileDialogPurpose::projects), "tessaryn_last_dir_projects");
    EXPECT_STREQ(fileDialogPreferenceKey(FileDialogPurpose::lutLibrary), "tessaryn_last_dir_lut");
    EXPECT_STREQ(fileDialogPreferenceKey(FileDialogPurpose::colorProfile), "tessaryn_last_dir_color_profile");
}

}  // namespace
}  // namespace vd
