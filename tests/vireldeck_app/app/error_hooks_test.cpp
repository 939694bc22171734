#include "vireldeck_app/app/error_hooks.h"
#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"
#include "local_http_server.h"
#include "services/analytics/analytics_service.h"
#include "state/services/analytics_providers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QElapsedTimer>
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

TEST(ErrorHooks, AFatalErrorIsSentBeforeTheProcessMayEnd) {
    test::LocalHttpServer host;
    host.setDefault({200, "{}"});
    const auto container = analyticsTo(host);
    installErrorHooks(*container);

    // What a terminating exception does just before it aborts: nothing may be left queued.
    reportFatalError("UncaughtError", "boom", std::chrono::seconds(20));
    ASSERT_EQ(host.requests().size(), 1u) << "the report went out before the call returned";
    const auto batch = nlohmann::json::parse(host.requests()[0].body.toStdString(), nullptr, false);
    ASSERT_TRUE(batch.is_object());
    const auto& event = batch["batch"][0];
    EXPECT_EQ(event["event"], "app_error");
    EXPECT_EQ(event["properties"]["error_type"], "UncaughtError");
    EXPECT_EQ(event["properties"]["message"], "boom");
    EXPECT_EQ(event["properties"]["fatal"], true);

    // A host that never answers holds the end of the process no longer than the cap.
    test::LocalHttpServer silent;
    silent.setDefault({200, {}, "application/json", true});
    const auto stalled = analyticsTo(silent);
    installErrorHooks(*stalled);
    QElapsedTimer clock;
    clock.start();
    reportFatalError("UncaughtError", "boom", std::chrono::milliseconds(300));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(silent.waitForRequests(1, 5000));
}

}  // namespace
}  // namespace vd
