/*
 * Checks how editing preferences are built from stored values. The first test fills a store,
 * builds a container over it and compares the result with an expected value, covering missing,
 * complete, partial and mistyped entries. The others read the same keys as text from a settings
 * file and check that equality and hashing agree.
 */
#include "state/preferences/editing_prefs_notifier.h"

#include "core/config/preference_store_provider.h"
#include "framework/prefs/memory_preference_store.h"
#include "framework/prefs/settings_preference_store.h"
#include "framework/providers/provider_container.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace vd {
namespace {

TEST(EditingPrefsTest, StoredValuesReplaceDefaultsOnlyWhenWhole) {
    struct Case {
        const char* name;
        // Fills a fresh store before the container is built, because the preferences are taken
        // from what is stored at the first read.
        std::function<void(PreferenceStore&)> store;
        EditingPrefs expected;
    };
    const EditingPrefs defaults;
    const std::vector<Case> cases = {
        {"nothing stored", [](PreferenceStore&) {}, defaults},
        {"every key",
         [](PreferenceStore& s) {
             s.setBool("tessaryn_settings_autosave_enabled", false);
             s.setInt("tessaryn_settings_autosave_interval", 0);
             s.setBool("tessaryn_settings_snap_enabled", false);
             s.setDouble("tessaryn_settings_snap_threshold", 2.5);
             // Width and height form one size, so both have to be present. The case with a width
             // of 800 and no height keeps the whole default size instead of mixing the two.
             s.setDouble("tessaryn_settings_default_doc_width", 1080);
             s.setDouble("tessaryn_settings_default_doc_height", 1920);
             s.setDouble("tessaryn_settings_default_doc_dpi", 300);
             s.setString("tessaryn_settings_display_unit", "mm");
             s.setInt("tessaryn_settings_recent_limit", -3);
             s.setBool("tessaryn_settings_embed_fonts", false);
         },
         // Nothing is clamped here: the interval 0 and the limit -3 stay as stored.
         EditingPrefs{false, 0, false, 2.5, {1080, 1920}, 300, DocumentUnit::mm, -3, false}},
        {"a width without a height",
         [](PreferenceStore& s) { s.setDouble("tessaryn_settings_default_doc_width", 800); }, defaults},
        {"values of another kind",
         [](PreferenceStore& s) {
             s.setString("tessaryn_settings_autosave_interval", "sixty");
             s.setString("tessaryn_settings_snap_enabled", "yes");
             // A fraction is not rounded to a limit of 2, an unknown unit is ignored, and an
             // infinite resolution is refused. Each bad value leaves its own default in place.
             s.setDouble("tessaryn_settings_recent_limit", 2.5);
             s.setString("tessaryn_settings_display_unit", "furlong");
             s.setDouble("tessaryn_settings_default_doc_dpi", std::numeric_limits<double>::infinity());
         },
         defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = std::make_shared<MemoryPreferenceStore>();
        c.store(*store);
        ProviderContainer providers({preferenceStoreProvider.overrideWithValue(store)});
        const EditingPrefs& read = providers.read(editingPrefsProvider);
        EXPECT_EQ(read, c.expected);
        // Equal values must hash alike, so the hash is checked beside the comparison.
        EXPECT_EQ(read.hash(), c.expected.hash());
    }
}

TEST(EditingPrefsTest, TextFromTheSettingsFileReadsAsTheRightKinds) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Vireldeck.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[General]\n"
        "tessaryn_settings_autosave_interval=120\n"
        "tessaryn_settings_snap_threshold=8\n"
        "tessaryn_settings_embed_fonts=false\n"
        "tessaryn_settings_display_unit=inch\n");
    // Closing flushes the text to disk before the store below opens the same path.
    file.close();
    ProviderContainer providers(
        {preferenceStoreProvider.overrideWithValue(std::make_shared<SettingsPreferenceStore>(path))});
    // The arguments of copyWith go by position and {} keeps the default. Everything in the file is
    // text, so 120 has to become an integer, 8 the double 8.0 and false a boolean.
    EXPECT_EQ(providers.read(editingPrefsProvider),
              EditingPrefs{}.copyWith({}, 120, {}, 8.0, {}, {}, DocumentUnit::inch, {}, false));
}

TEST(EditingPrefsTest, EqualValuesHashAlike) {
    // Negative and positive zero compare equal but differ in their bits, so hashing the raw bits
    // would break the rule that equal values hash alike.
    EXPECT_EQ(EditingPrefs{}.copyWith({}, {}, {}, -0.0).hash(), EditingPrefs{}.copyWith({}, {}, {}, 0.0).hash());
    EXPECT_NE(EditingPrefs{}.hash(), EditingPrefs{}.copyWith({}, 61).hash());
}

}  // namespace
}  // namespace vd
