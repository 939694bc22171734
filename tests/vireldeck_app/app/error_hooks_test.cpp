#include "vireldeck_app/app/error_hooks.h"
#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vd
