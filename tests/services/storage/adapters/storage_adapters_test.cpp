/*
 * Checks that two library adapters put their JSON in the right folder under the app data directory
 * and pass the file store's rules on. Each test works in the fixture's temporary folders, reads
 * first, writes, then looks at the bytes on disk.
 */
#include "../storage_test_support.h"
#include "state/library/gradient_library_file_storage.h"
#include "services/storage/adapters/hdri_library_file_store.h"

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

namespace vd {
namespace {

namespace fs = std::filesystem;
using StorageAdaptersTest = test::AppDataFolders;

TEST_F(StorageAdaptersTest, HdriLibraryKeepsItsFileAndFolderUnderHdris) {
    HdriLibraryFileStore store;
    const HdriStoreRead first = QCoro::waitFor(store.read());
    EXPECT_EQ(first.json, std::nullopt);
    // Resolved without any JSON means that nothing is stored yet, which is what permits the write
    // below.
    EXPECT_TRUE(first.resolved);
    QCoro::waitFor(store.write(Json{{"entries", Json::array()}}));
    EXPECT_EQ(readText(normal / "hdris" / "library.json"), R"({"entries":[]})");
    EXPECT_EQ(QCoro::waitFor(store.assetDirectory()), normal / "hdris");

    // An unreadable library is reported unresolved and never overwritten.
    writeText(normal / "hdris" / "library.json", "{broken");
    // With the backup gone there is no second copy to fall back on.
    fs::remove(normal / "hdris" / "library.json.bak");
    HdriLibraryFileStore again;
    EXPECT_FALSE(QCoro::waitFor(again.read()).resolved);
    QCoro::waitFor(again.write(Json{{"entries", Json::array()}}));
    EXPECT_EQ(readText(normal / "hdris" / "library.json"), "{broken");
}

TEST_F(StorageAdaptersTest, GradientLibraryReadsNullUntilWritten) {
    GradientLibraryStorage storage = gradientLibraryFileStorage();
    EXPECT_TRUE(QCoro::waitFor(storage.read()).is_null());
    QCoro::waitFor(storage.write(Json{{"version", 1}, {"gradients", Json::array()}}));
    EXPECT_EQ(readText(normal / "gradients" / "library.json"), R"({"version":1,"gradients":[]})");
    // A fresh storage object proves that the value comes from the file and not from memory.
    EXPECT_EQ(QCoro::waitFor(gradientLibraryFileStorage().read()),
              (Json{{"version", 1}, {"gradients", Json::array()}}));
}

}  // namespace
}  // namespace vd
