// "Check for Updates…" against a feed served from this machine: a newer build is offered in a
// notice and in the title bar; the same build, an unreadable feed or a build without a feed
// says so.
#include "vireldeck_app/app/update_checks.h"

#include "core/config/package_info.h"
#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "local_http_server.h"
#include "services/updates/update_service.h"
#include "state/updates/update_providers.h"
#include "ui/widgets/tessaryn_notice_controller.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

namespace vd {
namespace {

std::string appcast(const std::string& version) {
    return R"(<?xml version="1.0"?><rss xmlns:up="urn:updates"><channel><item><title>Vireldeck</title>)"
           "<up:version>" +
           version + "</up:version></item></channel></rss>";
}

bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QTest::qWait(10);
    return done();
}

TEST(UpdateChecks, TheUsersCheckOffersANewerBuildOfTheFeed) {
    ASSERT_TRUE(PackageInfo::current().buildNumber) << "the build has a build number";
    const int64_t installed = *PackageInfo::current().buildNumber;
    test::LocalHttpServer feed;
    ProviderContainer container({preferenceStoreProvider.overrideWithValue(
        std::shared_ptr<PreferenceStore>(std::make_shared<MemoryPreferenceStore>()))});
    wireUpdateChecks(container, feed.baseUrl().toStdString() + "/appcast.xml");
    TessarynNoticeController& notices = TessarynNoticeController::instance();

    struct Case {
        int status;
        std::string body;
        QString notice;
        NoticeKind kind;
    };
    const std::vector<Case> cases = {
        {200, appcast("9.9.9+" + std::to_string(installed + 1)), "Vireldeck 9.9.9 is available.", NoticeKind::info},
        {200, appcast(PackageInfo::current().versionWithBuild()), "Vireldeck is up to date.", NoticeKind::info},
        {404, "gone", "Could not check for updates.", NoticeKind::warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice.toStdString());
        for (const TessarynNotice& shown : notices.notices()) notices.close(shown.id);
        feed.setDefault({c.status, QByteArray::fromStdString(c.body), "application/rss+xml"});
        UpdateService::instance().checkForUpdates();
        ASSERT_TRUE(waitFor([&] { return !notices.notices().empty(); }));
        EXPECT_EQ(notices.notices().front().message, c.notice);
        EXPECT_EQ(notices.notices().front().kind, c.kind);
        if (c.notice.endsWith("available.")) {
            ASSERT_TRUE(notices.notices().front().action);
            EXPECT_EQ(notices.notices().front().action->label, "Download");
            // The title bar offers the same build.
            ASSERT_TRUE(waitFor([&] { return container.read(appUpdateProvider).has_value(); }));
            EXPECT_EQ(container.read(appUpdateProvider)->version, "9.9.9");
        }
        // An unreadable feed starts a diagnosis that asks the feed again: it ends here, while this
        // feed still serves, not in whatever runs next in this process.
        ASSERT_TRUE(waitFor([] { return !UpdateService::instance().diagnosing(); }));
    }
    for (const TessarynNotice& shown : notices.notices()) notices.close(shown.id);
}

// A build made without a feed says so, and asks nothing of the network.
TEST(UpdateChecks, ABuildWithoutAFeedSaysNoneIsConfigured) {
    ProviderContainer container({preferenceStoreProvider.overrideWithValue(
        std::shared_ptr<PreferenceStore>(std::make_shared<MemoryPreferenceStore>()))});
    wireUpdateChecks(container, "");
    TessarynNoticeController& notices = TessarynNoticeController::instance();
    for (const TessarynNotice& shown : notices.notices()) notices.close(shown.id);
    UpdateService::instance().checkForUpdates();
    ASSERT_TRUE(waitFor([&] { return !notices.notices().empty(); }));
    EXPECT_EQ(notices.notices().front().message,
              "This build has no update feed configured, so it cannot check for updates.");
    EXPECT_EQ(notices.notices().front().kind, NoticeKind::info);
    EXPECT_FALSE(UpdateService::instance().diagnosing());
    for (const TessarynNotice& shown : notices.notices()) notices.close(shown.id);
}

}  // namespace
}  // namespace vd
