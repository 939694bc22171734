// Where the Environments panel asks for the online library: the library's public endpoint by
// default, or the address the user's settings name.
#include "state/environments/environment_providers.h"

#include "local_http_server.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "services/polyhaven/client/polyhaven_config.h"
#include "services/storage/storage_test_support.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace vd {
namespace {

// A setting is used only if it is a usable web address once cleaned up; otherwise the standard one
// applies.
TEST(EnvironmentLibraryAddressTest, ASettingNamesAnotherAddressOnlyWhenItIsOne) {
    const std::string standard = PolyHavenConfig::publicApiBaseUrl;
    EXPECT_EQ(PolyHavenConfig::apiBaseUrl, "https://api.polyhaven.com");
    struct Case {
        std::optional<std::string> setting;
        std::string used;
    };
    // Blank settings count as unset. The fourth case loses its outer spaces and both trailing
    // slashes but keeps its path. An address without a scheme, with another scheme, with a query
    // or without a host falls back to the standard.
    for (const Case& c : {Case{std::nullopt, standard}, Case{"", standard}, Case{"   ", standard},
                          Case{" https://mirror.example/api// ", "https://mirror.example/api"},
                          Case{"http://127.0.0.1:8123", "http://127.0.0.1:8123"}, Case{"ftp://mirror.example", standard},
                          Case{"mirror.example", standard}, Case{"https://mirror.example/?q=1", standard},
                          Case{"https://", standard}})
        EXPECT_EQ(polyHavenApiBaseUrlFrom(c.setting), c.used) << c.setting.value_or("(none)");
}

class EnvironmentLibraryTest : public test::AppDataFolders {
  protected:
    std::unique_ptr<ProviderContainer> containerWith(std::optional<std::string> address) {
        auto preferences = std::make_shared<MemoryPreferenceStore>();
        // Without an address the preference stays absent instead of being stored as an empty
        // string, so the default path is tested as for a new user.
        if (address) preferences->setString(PolyHavenConfig::apiUrlPreference, *address);
        return std::make_unique<ProviderContainer>(
            std::vector<Override>{preferenceStoreProvider.overrideWithValue(
                std::shared_ptr<PreferenceStore>(std::move(preferences)))});
    }
};

TEST_F(EnvironmentLibraryTest, ThePanelsListingComesFromTheConfiguredAddress) {
    EXPECT_EQ(containerWith(std::nullopt)->read(polyHavenClientProvider)->apiBaseUrl(), "https://api.polyhaven.com");

    test::LocalHttpServer server;
    // The reply is queued before anything is requested. It lists the less downloaded sky first, so
    // the expected order cannot come from the reply itself.
    server.enqueue({200, R"({"sky_a": {"name": "Sky A", "type": 0, "download_count": 3},
                             "sky_b": {"name": "Sky B", "type": 0, "download_count": 9}})"});
    // The added slash must be trimmed; otherwise joining it with the request path would give a
    // double slash.
    const std::unique_ptr<ProviderContainer> container = containerWith(server.baseUrl().toStdString() + "/");
    EXPECT_EQ(container->read(polyHavenClientProvider)->apiBaseUrl(), server.baseUrl().toStdString());
    // Runs the event loop until the listing arrives, which also lets the local server answer in
    // the same thread.
    const std::vector<PolyHavenAsset> listed = QCoro::waitFor(container->future(polyHavenHdrisProvider));
    ASSERT_EQ(listed.size(), 2u);
    // More downloads come first: 9 for sky_b against 3 for sky_a.
    EXPECT_EQ(listed[0].id, "sky_b");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/assets?t=hdris");
}

}  // namespace
}  // namespace vd
