// Where Export Video and Save Frame first open, and where they open afterwards.
#include "framework/prefs/memory_preference_store.h"
#include "ui/file_panels/sandboxed_file_picker.h"
#include "ui/showcase/export_panel/showcase_export_seams.h"

#include "support/user_folders_home.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Each kind of save is run twice in a row, because the second run is what shows that the folder of
// the first was remembered.
TEST(ShowcaseExportFolders, FirstSavesOpenVideosAndPicturesThenTheLastFolder) {
    test::UserFoldersHome home;
    QTemporaryDir chosen;
    // The panel hook is shared by the whole process, so the earlier one is kept and put back at
    // the end.
    const auto previous = SandboxedFilePicker::savePanel();
    std::vector<std::string> opened;
    // This panel answers at once with a path in the chosen folder and notes the directory it was
    // asked to open in.
    SandboxedFilePicker::savePanel() = [&](const PanelRequest& request) -> std::optional<std::string> {
        opened.push_back(request.directory);
        return chosen.path().toStdString() + "/" + request.fileName;
    };

    auto videoPreferences = std::make_shared<MemoryPreferenceStore>();
    EXPECT_EQ(QCoro::waitFor(pickShowcaseVideoPath(videoPreferences, "Clip")),
              chosen.path().toStdString() + "/Clip.mp4");
    (void)QCoro::waitFor(pickShowcaseVideoPath(videoPreferences, "Clip"));
    // A new store holds no remembered folder, so the first frame save starts from Pictures and not
    // from the folder the video saves left behind.
    auto framePreferences = std::make_shared<MemoryPreferenceStore>();
    (void)QCoro::waitFor(pickShowcaseFramePath(framePreferences, "Frame"));
    (void)QCoro::waitFor(pickShowcaseFramePath(framePreferences, "Frame"));
    EXPECT_EQ(opened, (std::vector<std::string>{home.videos(), chosen.path().toStdString(), home.pictures(),
                                                chosen.path().toStdString()}));
    SandboxedFilePicker::savePanel() = previous;
}

}  // namespace
}  // namespace vd
