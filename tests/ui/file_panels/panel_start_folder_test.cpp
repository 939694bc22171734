/*
 * Checks which folder a file panel starts in: the remembered one while it exists, else the user's
 * folder for the kind, else home. UserFoldersHome supplies the user's folders, and one test swaps
 * the static save panel for a function that records its request.
 */
#include "ui/file_panels/panel_start_folder.h"
#include "ui/file_panels/sandboxed_file_picker.h"

#include "support/user_folders_home.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

namespace vd {
namespace {

TEST(PanelStartFolder, FirstUseOpensTheUsersFolderForTheKindThenTheLastOne) {
    test::UserFoldersHome home;
    QTemporaryDir elsewhere;
    const std::string last = elsewhere.path().toStdString();
    struct Case {
        const char* name;
        std::optional<std::string> remembered;
        PanelFolderKind kind;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"pictures", std::nullopt, PanelFolderKind::pictures, home.pictures()},
        {"videos", std::nullopt, PanelFolderKind::videos, home.videos()},
        {"home", std::nullopt, PanelFolderKind::home, home.path()},
        {"the last folder", last, PanelFolderKind::videos, last},
        {"a last folder since removed", last + "/gone", PanelFolderKind::pictures, home.pictures()},
    };
    for (const Case& c : cases) EXPECT_EQ(panelStartFolder(c.remembered, c.kind), c.expected) << c.name;
}

TEST(PanelStartFolder, MissingUserFoldersFallBackToHome) {
    // Passing false sets up a home without the pictures and videos folders.
    test::UserFoldersHome home(false);
    EXPECT_EQ(panelStartFolder(std::nullopt, PanelFolderKind::pictures), home.path());
    EXPECT_EQ(panelStartFolder(std::nullopt, PanelFolderKind::videos), home.path());

    // A panel asked for no folder opens home, not where the program was started.
    const auto previous = SandboxedFilePicker::savePanel();
    PanelRequest seen;
    SandboxedFilePicker::savePanel() = [&](const PanelRequest& request) -> std::optional<std::string> {
        seen = request;
        return std::nullopt;
    };
    // The empty last argument names no folder, and the panel's empty answer, a cancel, passes
    // through as the result.
    EXPECT_EQ(QCoro::waitFor(SandboxedFilePicker::pickSavePath({"png"}, "Frame", {})), std::nullopt);
    EXPECT_EQ(seen.directory, home.path());
    // The panel slot is static and outlives the test, and the function in it refers to a local, so
    // the old panel must go back before the test ends.
    SandboxedFilePicker::savePanel() = previous;
}

}  // namespace
}  // namespace vd
