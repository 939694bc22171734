/*
 * Checks that the switch is on when nothing is stored and otherwise follows the stored bool.
 */
#include "core/config/branding_studio.h"

#include "framework/prefs/memory_preference_store.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(BrandingStudio, OnUnlessStoredOff) {
    MemoryPreferenceStore store;
    BrandingStudio::load(store);
    EXPECT_TRUE(BrandingStudio::enabled());
    store.setBool("tessaryn_branding_studio", false);
    // enabled() takes no store, so a changed value is loaded before it is asked.
    BrandingStudio::load(store);
    EXPECT_FALSE(BrandingStudio::enabled());
    store.setBool("tessaryn_branding_studio", true);
    BrandingStudio::load(store);
    EXPECT_TRUE(BrandingStudio::enabled());
}

}  // namespace
}  // namespace vd
