#include "vireldeck_app/app/error_hooks.h"
#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "local_http_server.h"
#include "services/analytics/analytics_service.h"
#include "services/storage/storage_test_support.h"
#include "state/services/analytics_providers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QStringList>

namespace vd {
namespace {

QStringList gPassedOn;

void capture(QtMsgType, const QMessageLogContext&, const QString& text) {
    gPassedOn << text;
}

TEST(ErrorHooks, KeyboardStateNoiseIsDroppedAndOtherMessagesPassOn) {
    EXPECT_TRUE(isIgnoredFrameworkError("Failed assertion: _pressedKeys.containsKey(key)"));
    EXPECT_FALSE(isIgnoredFrameworkError("QPainter::begin: Paint device returned engine == 0"));

    const QtMessageHandler original = qInstallMessageHandler(capture);
    ProviderContainer container({preferenceStoreProvider.overrideWithValue(
        std::shared_ptr<PreferenceStore>(std::make_shared<MemoryPreferenceStore>()))});
    installErrorHooks(container);
    qCritical("assertion: _pressedKeys is not empty");
    qCritical("a real failure");
    qWarning("a warning");
    EXPECT_EQ(gPassedOn, QStringList({"a real failure", "a warning"}));
    qInstallMessageHandler(original);
}

// Analytics that sends to host at once, with the user's consent.
std::unique_ptr<ProviderContainer> analyticsTo(const test::LocalHttpServer& host) {
    AnalyticsService::Inputs inputs;
    inputs.projectKey = "key";
    inputs.host = host.baseUrl().toStdString();
    inputs.sharingEnabled = [] { return true; };
    inputs.isConsentResolved = [] { return true; };
    inputs.anonymousId = []() -> Task<std::string> { co_return std::string("anonymous"); };
    return std::make_unique<ProviderContainer>(std::vector<Override>{
        preferenceStoreProvider.overrideWithValue(
            std::shared_ptr<PreferenceStore>(std::make_shared<MemoryPreferenceStore>())),
        analyticsServiceProvider.overrideWithValue(std::make_shared<AnalyticsService>(std::move(inputs)))});
}

class KeptFatalReport : public test::AppDataFolders {};

TEST_F(KeptFatalReport, IsWrittenWithoutRunningTheEventLoopAndSentAtTheNextStart) {
    test::LocalHttpServer host;
    host.setDefault({200, "{}"});
    const auto dying = analyticsTo(host);
    installErrorHooks(*dying);

    // What a terminating exception does just before it aborts: no timer, socket or agent request
    // may run on the broken state, so nothing queued on the event loop runs meanwhile.
    bool queuedRan = false;
    QMetaObject::invokeMethod(
        qApp, [&queuedRan] { queuedRan = true; }, Qt::QueuedConnection);
    reportFatalError("UncaughtError", "boom");
    EXPECT_FALSE(queuedRan);
    EXPECT_TRUE(host.requests().empty());
    const std::filesystem::path kept = keptFatalReportPath(normal);
    ASSERT_TRUE(std::filesystem::exists(kept));

    // The next start sends it once, as a fatal report.
    const auto next = analyticsTo(host);
    installErrorHooks(*next);
    sendKeptFatalReport();
    ASSERT_TRUE(host.waitForRequests(1, 10000));
    const auto batch = nlohmann::json::parse(host.requests()[0].body.toStdString(), nullptr, false);
    ASSERT_TRUE(batch.is_object());
    const auto& event = batch["batch"][0];
    EXPECT_EQ(event["event"], "app_error");
    EXPECT_EQ(event["properties"]["error_type"], "UncaughtError");
    EXPECT_EQ(event["properties"]["message"], "boom");
    EXPECT_EQ(event["properties"]["fatal"], true);
    EXPECT_FALSE(std::filesystem::exists(kept));

    // A kept file that is not a report is dropped, not sent.
    writeText(kept, "{ damaged");
    sendKeptFatalReport();
    EXPECT_FALSE(std::filesystem::exists(kept));
    EXPECT_FALSE(host.waitForRequests(2, 300));
}

}  // namespace
}  // namespace vd
