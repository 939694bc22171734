// Temporary normal and fallback folders for the application data directory, and small file helpers.
#pragma once

#include "framework/storage/app_data_directory.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace vd::test {

// Base fixture that points AppDataDirectory at folders inside a temporary directory, so tests
// leave the real application data alone. A derived fixture that overrides SetUp or TearDown must
// call these too.
class AppDataFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        root = std::filesystem::path(temp.path().toStdString());
        normal = root / "support" / "Vireldeck";
        fallback = root / "cache" / "app_data";
        // Both suppliers capture this, so TearDown has to reset them before the fixture is
        // destroyed.
        AppDataDirectory::setSuppliers([this] { return createdDirectory(normal); }, [this] { return fallback; });
    }
    void TearDown() override {
        // Read-only folders made by a test must not keep the temporary folder from going.
        std::error_code ignored;
        // The parent comes first: without search permission on support, the permissions of the
        // folder below it cannot be changed. Errors are ignored because a test may not have
        // created every folder.
        for (const auto& path : {root / "support", normal, fallback})
            std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                         ignored);
        AppDataDirectory::reset();
    }

    // Root bypasses permission bits, so a read-only folder does not stop its writes.
    static bool runningAsRoot() { return ::geteuid() == 0; }

    static void writeText(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string.
    static std::string readText(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    QTemporaryDir temp;
    std::filesystem::path root;
    std::filesystem::path normal;
    std::filesystem::path fallback;
};

}  // namespace vd::test
