// The recent files as the application keeps them: recent/files.json in the data folder.
#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/storage/app_data_directory.h"
#include "state/project/project_notifier.h"
#include "support/python_runner.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

// Runs the real storage against a temporary folder: a list from the old preference key is loaded,
// a save is added, and the file on disk is then read by Python.
TEST(RecentFilesStore, TakesOverTheLegacyListAndWritesFilesJson) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const fs::path root(temp.path().toStdString());
    const auto data = root / "data";
    // The suppliers are global to the process, so they are set before the container exists and
    // reset at the end.
    AppDataDirectory::setSuppliers(
        [data] {
            fs::create_directories(data);
            return data;
        },
        [root] { return root / "fallback"; });
    // The kept file has to exist on disk, because the load drops paths without a file;
    // "Gone.tessaryn" is not created for that reason.
    const auto kept = (root / "Kept.tessaryn").string();
    std::ofstream(kept) << "x";

    auto prefs = std::make_shared<MemoryPreferenceStore>();
    prefs->setStringList("tessaryn_recent_files", {kept, (root / "Gone.tessaryn").string()});
    {
        ProviderContainer container{
            {preferenceStoreProvider.overrideWithValue(std::static_pointer_cast<PreferenceStore>(prefs))}};
        auto& project = container.notifier(projectProvider);
        // Pumps the event loop until the condition holds or 2000 rounds have passed. A timeout is
        // not reported here; the checks that follow fail instead.
        auto wait = [&](const std::function<bool()>& done) {
            for (int i = 0; i < 2000 && !done(); ++i) {
                QCoreApplication::processEvents();
                QThread::msleep(1);
            }
        };
        wait([&] { return project.recentsLoadFinished(); });
        ASSERT_EQ(container.read(projectProvider).recentFiles.size(), 1u);
        EXPECT_EQ(container.read(projectProvider).recentFiles[0].name, "Kept");

        project.markSaved((root / "autosave" / "latest.vireldeck").string());
        project.markSaved((root / "New.vireldeck").string());
        // Two entries are "Kept" and "New"; the autosave file saved just before must not count.
        wait([&] { return container.read(projectProvider).recentFiles.size() == 2; });
        // The list in memory can change before the file is written, so the loop runs for at least
        // another 100 ms before the container goes away.
        for (int i = 0; i < 50; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
    }

    std::ifstream in(data / "recent" / "files.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto out = test::runPython(R"(
import json, sys
doc = json.loads(sys.stdin.read())
assert list(doc) == ["files"], doc
for text in doc["files"]:
    entry = json.loads(text)
    print(entry["name"])
)",
                                     text);
    EXPECT_EQ(out, "New\nKept\n");
    AppDataDirectory::reset();
}

}  // namespace
}  // namespace vd
