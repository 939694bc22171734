// The brand library file as the preferences holder reads and writes it with the shipped reader.
#include "core/config/preference_store_provider.h"
#include "framework/logging/log_capture.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "framework/storage/app_data_directory.h"
#include "state/preferences/app_preferences_notifier.h"
#include "state/services/analytics_providers.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace vd {
namespace {

namespace fs = std::filesystem;

class BrandLibraryFile : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        dataDir = fs::path(temp.path().toStdString()) / "data";
        AppDataDirectory::setSuppliers([this] { return createdDirectory(dataDir); },
                                       [this] { return dataDir.parent_path() / "fallback"; });
        fs::create_directories(library().parent_path());
    }
    void TearDown() override { AppDataDirectory::reset(); }

    fs::path library() const { return dataDir / "brand" / "library.json"; }

    // The holder with the application's own codecs, once its stores are read.
    std::unique_ptr<ProviderContainer> loadedHolder() {
        auto providers = std::make_unique<ProviderContainer>(std::vector<Override>{
            preferenceStoreProvider.overrideWithValue(store), analyticsServiceProvider.overrideWithValue(nullptr)});
        QCoro::waitFor(providers->notifier(appPreferencesProvider).loaded());
        QCoro::waitFor(JsonFileStore::settle());
        return providers;
    }

    static QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(30000));
        if (exitCode) *exitCode = process.exitCode();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir temp;
    fs::path dataDir;
    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
};

TEST_F(BrandLibraryFile, AVersionOneFileIsWrittenBackAsALibraryOfOneActiveKit) {
    std::ofstream(library()) << R"({"accent":4285357055})";
    const auto providers = loadedHolder();
    const AppPreferences& prefs = providers->read(appPreferencesProvider);
    ASSERT_TRUE(prefs.brandKitsLoaded);
    ASSERT_EQ(prefs.brandKits.kitIds.size(), 1u);
    const QString file = QString::fromStdString(library().string());
    EXPECT_EQ(
        run(QStringLiteral("jq"), {QStringLiteral("-c"),
                                   QStringLiteral("[.version, (.kits|length), .kits[0].name, "
                                                  "(.kits[0].id|startswith(\"brand_\")), .kits[0].id == .activeId]"),
                                   file}),
        QStringLiteral(R"([2,1,"My Brand",true,true])"));
    EXPECT_EQ(run(QStringLiteral("jq"), {QStringLiteral("-r"), QStringLiteral(".activeId"), file}).toStdString(),
              prefs.brandKits.kitIds.front());
}

TEST_F(BrandLibraryFile, AMalformedLibraryStaysByteForByteWhileOtherPreferencesChange) {
    const std::string bytes = R"({"version":2,"kits":[{"id":"brand_1","surface":"x"}]})";
    std::ofstream(library()) << bytes;
    const fs::path original = dataDir / "original.json";
    std::ofstream(original) << bytes;
    LogCapture log;
    const auto providers = loadedHolder();
    AppPreferencesNotifier& notifier = providers->notifier(appPreferencesProvider);
    EXPECT_FALSE(providers->read(appPreferencesProvider).brandKitsLoaded);
    EXPECT_TRUE(log.contains(
        R"(brand library is malformed (brand kit: "surface" is not a 32-bit colour) - left untouched on disk)"));
    QCoro::waitFor(notifier.setShareUsageData(false));
    QCoro::waitFor(notifier.setProjectsFolder("/home/ann/Designs"));
    QCoro::waitFor(notifier.setBrandKits({}));
    QCoro::waitFor(JsonFileStore::settle());
    int same = -1;
    run(QStringLiteral("cmp"), {QString::fromStdString(original.string()), QString::fromStdString(library().string())},
        &same);
    EXPECT_EQ(same, 0);
    EXPECT_FALSE(fs::exists(library().string() + ".bak"));
}

}  // namespace
}  // namespace vd
