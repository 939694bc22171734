// Where the icon's, the screen's and the decoys' open panels first open, and afterwards.
#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "ui/file_panels/sandboxed_file_picker.h"
#include "ui/showcase/screen_source/showcase_screen_media_providers.h"

#include "support/user_folders_home.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(ShowcaseScreenPickFolders, FirstOpenShowsPicturesOrVideosThenTheLastFolder) {
    test::UserFoldersHome home;
    QTemporaryDir chosen;
    const std::string picked = chosen.path().toStdString() + "/icon.png";
    // The panel function is shared state reached through a reference. It is put back at the end
    // because the replacement captures this test's locals, which would dangle in a later call.
    const auto previous = SandboxedFilePicker::openPanel();
    std::vector<std::string> opened;
    SandboxedFilePicker::openPanel() = [&](const PanelRequest& request) {
        // Records the folder each request asks for, then answers with a file in `chosen`. That
        // file is never created; its path is enough here.
        opened.push_back(request.directory);
        return std::vector<std::string>{picked};
    };
    // Each container starts with an empty preference store of its own, so a folder remembered by
    // one pick cannot show up in another container's first open.
    const auto fresh = [] {
        return std::make_unique<ProviderContainer>(std::vector<Override>{
            preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>())});
    };

    auto icon = fresh();
    // The second pick runs on the same container and so finds the folder of the first pick,
    // without the file name, as its start.
    EXPECT_EQ(QCoro::waitFor(icon->read(showcaseOwnIconPickProvider)()), picked);
    (void)QCoro::waitFor(icon->read(showcaseOwnIconPickProvider)());
    auto video = fresh();
    (void)QCoro::waitFor(video->read(showcaseScreenFilePickProvider)(ShowcaseScreenKind::video));
    auto decoys = fresh();
    (void)QCoro::waitFor(decoys->read(showcaseDecoyIconsPickProvider)());
    // In order: the icon's first open, its second open in the folder just picked from, the video's
    // first open and the decoys' first open.
    EXPECT_EQ(opened,
              (std::vector<std::string>{home.pictures(), chosen.path().toStdString(), home.videos(), home.pictures()}));
    SandboxedFilePicker::openPanel() = previous;
}

}  // namespace
}  // namespace vd
