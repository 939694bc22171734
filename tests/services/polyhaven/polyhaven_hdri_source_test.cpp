/*
 * Installs an HDRI through the real client, the library and an in-memory store, with a local
 * server giving the file list and then the picture. The base address is set and cleared by hand,
 * as there is no fixture to do it.
 */
#include "hdri_library_fixture.h"
#include "local_http_server.h"
#include "polyhaven_test_support.h"
#include "services/polyhaven/client/polyhaven_client.h"
#include "services/polyhaven/client/polyhaven_config.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(PolyHavenHdriSource, TheLibraryInstallsThroughTheClient) {
    test::LocalHttpServer server;
    PolyHavenConfig::apiBaseUrl = server.baseUrl().toStdString();
    PolyHavenClient client{"1.0.0"};
    auto store = std::make_shared<test::MemoryLibraryStore>();
    HdriLibrary library{store};
    // The bake is replaced, because the 300 bytes served below are no real picture.
    library.debugBake = test::sizedBake();
    const std::string url = server.baseUrl().toStdString() + "/dl/forest_4k.hdr";
    server.enqueue({200, QByteArray::fromStdString(R"({"hdri":{"4k":{"hdr":{"url":")" + url + R"("}}}})")});
    server.enqueue({200, QByteArray(300, 'h'), "application/octet-stream"});

    // 2k is asked for and just 4k is on offer, so the 4k file is downloaded but stored under the
    // key forest@2k.
    const auto installed = test::attempt(library.install(test::asset("forest"), client, PolyHavenResolution::r2k));
    // Cleared before the asserts, since a failing one returns at once and would leave the address
    // set for later tests.
    PolyHavenConfig::apiBaseUrl.clear();
    ASSERT_EQ(installed.error, "");
    EXPECT_EQ(installed.value->key(), "forest@2k") << "filed under the resolution chosen";
    EXPECT_EQ(installed.value->bytes, 300);
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].path, "/dl/forest_4k.hdr");
}

}  // namespace
}  // namespace vd
