/*
 * Checks when the interface switches between the compact and the wide layout. The state pairs the
 * user's preference with a flag saying whether automatic mode would be compact; the layout is
 * compact when the preference is on, or when it is automatic and the flag is set. Changing the
 * preference runs a hook if that result changes, and the table walks through the combinations that
 * matter.
 */
#include "state/preferences/compact_mode_notifier.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/providers/provider_container.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(CompactModeTest, PreferenceChangesRunTheLayoutHooksOnlyWhenTheLayoutChanges) {
    using P = CompactModePreference;
    struct Case {
        const char* name;
        CompactModeState from;
        P to;
        // Hooks append to one string, so a hook that runs twice or both hooks running would also
        // fail the comparison.
        std::string hooks;  // which hooks ran
        bool compactAfter;
    };
    const std::vector<Case> cases = {
        {"auto (wide) to on enters compact", {P::automatic, false}, P::on, "entered", true},
        {"on to auto (wide) leaves compact", {P::on, false}, P::automatic, "left", false},
        {"on to auto (narrow) stays compact", {P::on, true}, P::automatic, "", true},
        {"off to on enters compact", {P::off, true}, P::on, "entered", true},
        {"same preference does nothing", {P::on, false}, P::on, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string ran;
        CompactLayoutHooks hooks{[&ran] { ran += "entered"; }, [&ran] { ran += "left"; }};
        ProviderContainer providers(
            {preferenceStoreProvider.overrideWithValue(std::make_shared<MemoryPreferenceStore>()),
             compactLayoutHooksProvider.overrideWithValue(hooks)});
        CompactModeNotifier& notifier = providers.notifier(compactModeProvider);
        // Seeding sets the starting state without running hooks. Going from on to automatic on a
        // wide window must record left alone, not entered and then left.
        notifier.seed(c.from.preference, c.from.autoCompact);
        notifier.applyPreference(c.to);
        EXPECT_EQ(ran, c.hooks);
        // The preference changes but the automatic flag stays as seeded.
        EXPECT_EQ(providers.read(compactModeProvider), (CompactModeState{c.to, c.from.autoCompact}));
        EXPECT_EQ(providers.read(compactLayoutProvider), c.compactAfter);
    }
}

TEST(CompactModeTest, StoredPreferenceIsTheFirstStateUntilSeeded) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    store->setString("tessaryn_compact_mode", "off");
    ProviderContainer providers({preferenceStoreProvider.overrideWithValue(store)});
    // The flag is not stored, so it starts as false until a seed supplies it.
    EXPECT_EQ(providers.read(compactModeProvider), (CompactModeState{CompactModePreference::off, false}));
    providers.notifier(compactModeProvider).seed(CompactModePreference::automatic, true);
    // The seed replaces the stored off: automatic with the flag set gives the compact layout.
    EXPECT_TRUE(providers.read(compactLayoutProvider));
}

}  // namespace
}  // namespace vd
