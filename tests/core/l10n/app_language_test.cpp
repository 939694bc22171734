/*
 * Covers the path from a language choice to text on screen: resolving choice and locale to a
 * table, naming choices for storage, telling open widgets about a change, and the shipped table's
 * contents. The resolver and name tests are plain lookups, the widget test needs a running Qt
 * application, and the table test hands the file to a Python script.
 */
#include "core/l10n/app_language.h"
#include "core/l10n/localization_service.h"
#include "core/l10n/rebuild_all_elements.h"

#include "support/python_runner.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QWidget>

namespace vd {
namespace {

// An explicit choice ignores the locale. For system only the language part counts, whatever its
// case or separator, so "VI-vn" gives vi, while an empty or unsupported locale gives en.
TEST(ResolveAppLanguage, ChosenLanguagesAndTheSystemLocale) {
    struct Case {
        AppLanguage language;
        const char* systemLocale;
        const char* code;
    };
    const Case cases[] = {
        {AppLanguage::english, "vi_VN", "en"}, {AppLanguage::vietnamese, "fr_FR", "vi"},
        {AppLanguage::system, "vi_VN", "vi"},  {AppLanguage::system, "vi", "vi"},
        {AppLanguage::system, "VI-vn", "vi"},  {AppLanguage::system, "fr_FR", "en"},
        {AppLanguage::system, "", "en"},       {AppLanguage::system, "en_GB.UTF-8", "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveAppLanguage(c.language, c.systemLocale).code, c.code)
            << appLanguageName(c.language) << " / " << c.systemLocale;
    const AppLanguageOption& vi = resolveAppLanguage(AppLanguage::vietnamese, "");
    EXPECT_EQ(vi.label, "Tiếng Việt");
    EXPECT_EQ(vi.asset, "assets/languages/vietnamese.json");
    // English needs no table because the lookup keys are the English texts themselves.
    EXPECT_FALSE(resolveAppLanguage(AppLanguage::english, "").asset);
}

// Old codes are replaced after the region is cut off: "iw_IL" becomes "iw" and then "he".
TEST(ResolveAppLanguage, DeprecatedSubtagsAreCanonicalised) {
    EXPECT_EQ(canonicalLanguageCode("iw_IL"), "he");
    EXPECT_EQ(canonicalLanguageCode("in"), "id");
    EXPECT_EQ(canonicalLanguageCode("ji"), "yi");
    EXPECT_EQ(canonicalLanguageCode("mo-MD"), "ro");
    EXPECT_EQ(canonicalLanguageCode("pt_BR"), "pt");
}

TEST(AppLanguage, NamesRoundTrip) {
    for (AppLanguage language : {AppLanguage::system, AppLanguage::english, AppLanguage::vietnamese})
        EXPECT_EQ(appLanguageFromName(appLanguageName(language)), language);
    EXPECT_FALSE(appLanguageFromName("Vietnamese"));
    // The options list the real languages, so system is not among them. The assertion also guards
    // the index below.
    ASSERT_EQ(appLanguageOptions().size(), 2u);
    EXPECT_EQ(appLanguageOptions()[0].language, AppLanguage::english);
}

class LanguageAwareWidget : public QWidget {
  public:
    using QWidget::QWidget;
    int languageChanges = 0;

  protected:
    void changeEvent(QEvent* event) override {
        // The comparison adds 1 for a language change and 0 for other events.
        languageChanges += event->type() == QEvent::LanguageChange;
        QWidget::changeEvent(event);
    }
};

TEST(RebuildAllElements, EveryWidgetOfEveryWindowHearsTheLanguageChange) {
    LanguageAwareWidget first;
    // Children are deleted by their parent, so first must stay the owner and nothing here deletes
    // them.
    auto* child = new LanguageAwareWidget(&first);
    auto* grandchild = new LanguageAwareWidget(child);
    LanguageAwareWidget second;
    first.show();
    second.show();
    // QWidget passes a LanguageChange on to its children itself. Sending it to every widget
    // directly would therefore reach the grandchild several times, which the exact counts of 1
    // rule out.
    rebuildAllElements();
    QCoreApplication::processEvents();
    EXPECT_EQ(first.languageChanges, 1);
    EXPECT_EQ(child->languageChanges, 1);
    EXPECT_EQ(grandchild->languageChanges, 1);
    EXPECT_EQ(second.languageChanges, 1);
}

TEST(ShippedLanguageTables, ParseAsJsonWithAStringDictionaryThatKeepsPlaceholders) {
    // Checked by Python's own JSON reader, not ours.
    const QString table = QDir(LocalizationService::rootBundleDir()).filePath("languages/vietnamese.json");
    // Nested objects are checked like the top level. Placeholders are compared as sorted lists, so
    // a translation may swap %1$@ and %2$@ but may not drop, add or renumber one.
    const char* script = R"(
import json, re, sys
root = json.load(open(sys.argv[1], encoding='utf-8'))
d = root['dictionary']
assert isinstance(d, dict) and len(d) > 50, len(d)
pattern = re.compile(r'%(?:(\d+)\$)?@')
def check(table):
    for key, value in table.items():
        if isinstance(value, dict):
            check(value)
            continue
        assert isinstance(value, str) and value, key
        assert sorted(pattern.findall(key)) == sorted(pattern.findall(value)), key
check(d)
print('ok')
)";
    // A failed assert ends the script before it prints, so the output differs from "ok".
    EXPECT_EQ(test::runPython(script, {}, {table}), "ok\n");
}

}  // namespace
}  // namespace vd
