/*
 * Exercises the static localization service from reading a table file to looking up text. A table
 * is read from a folder, its dictionary and code are installed, and lookups go through stringFor
 * directly or through localized, which also fills placeholders. The fixture installs a sample
 * Vietnamese table for the lookup and English-scope tests, while the reading tests inspect
 * returned tables without installing them.
 */
#include "core/l10n/localization_service.h"
#include "core/l10n/localized.h"

#include "framework/logging/log_capture.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <chrono>
#include <cstring>

namespace vd {
namespace {

QString fixtures() {
    return test::sourcePath(VD_TEST_SOURCE_DIR "/fixtures");
}

LanguageTable readFixture(const std::string& name, const std::string& code = "vi") {
    // Blocks until the file has been read, so the tests can treat the asynchronous read as a plain
    // call. The code is the one asked for; the returned table may carry another when reading
    // fails.
    return QCoro::waitFor(LocalizationService::readAsset(name, fixtures(), code));
}

class LocalizationServiceTest : public testing::Test {
  protected:
    // readAsset just returns a table; the two setters are what make it current.
    void SetUp() override {
        const LanguageTable table = readFixture("sample.json");
        LocalizationService::setDictionary(table.dictionary);
        LocalizationService::setLanguageCode(table.languageCode);
    }
    void TearDown() override {
        LocalizationService::setDictionary(nlohmann::json::object());
        LocalizationService::setLanguageCode("en");
    }
};

// Lookup tries the context's own table, then the top level, then returns the key. "Save" in "menu"
// is missing there and so gives the top-level "Lưu", while "Else" is found in neither and comes
// back as is.
TEST_F(LocalizationServiceTest, LooksUpTranslationsAndFallsBackToTheKey) {
    struct Case {
        const char* key;
        std::optional<std::string_view> context;
        const char* expected;
    };
    const Case cases[] = {
        {"Save", std::nullopt, "Lưu"},      {"Missing text", std::nullopt, "Missing text"},
        {"Cancel", std::nullopt, "Cancel"},                           // empty translation
        {"Layers", std::nullopt, "Layers"},                           // not a string
        {"Open", "menu", "Mở trình đơn"},   {"Save", "menu", "Lưu"},  // context lacks it: top level
        {"Open", "nowhere", "Mở"},          {"Open", "Save", "Mở"},   // context names a string, not a table
        {"Else", "menu", "Else"},
    };
    for (const Case& c : cases) EXPECT_EQ(LocalizationService::stringFor(c.key, c.context), c.expected) << c.key;
    EXPECT_EQ(LocalizationService::languageCode(), "vi");
}

TEST_F(LocalizationServiceTest, LocalizedLooksUpThenFillsPlaceholders) {
    EXPECT_EQ(localized("Photo by %1$@ on %2$@", {"A", "B"}), QString::fromUtf8("Ảnh của A trên B"));
    EXPECT_EQ(localized("Open", {}, "menu"), QString::fromUtf8("Mở trình đơn"));
    EXPECT_EQ(localized("%@ of %@", {"1"}), "1 of %@");
    EXPECT_EQ(localized("Keeps %@"), "Keeps %@");
}

// Looks up the same key before, between and after two different kinds of await, so an English
// scope lost at either resumption would show up as "Lưu".
Task<std::vector<std::string>> lookupsAcrossAwaits() {
    std::vector<std::string> seen{LocalizationService::stringFor("Save")};
    co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    seen.push_back(LocalizationService::stringFor("Save"));
    // The timer lives in the coroutine's frame and so survives the suspension that waits for it.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(20);
    co_await timer;
    seen.push_back(localized("Save").toStdString());
    co_return seen;
}

TEST_F(LocalizationServiceTest, EnglishScopeFollowsTheBodysAwaitsButNotOtherUiCode) {
    std::vector<std::string> seenByUi;
    QTimer ui;
    ui.setInterval(3);
    // Fires every 3 ms while the body sleeps for about 40 ms, so these lookups run in the gaps
    // where the body is suspended.
    QObject::connect(&ui, &QTimer::timeout, [&] { seenByUi.push_back(LocalizationService::stringFor("Save")); });
    ui.start();

    Task<std::vector<std::string>> call = LocalizationService::runInEnglish([] { return lookupsAcrossAwaits(); });
    // The call has returned at the body's first await with its work unfinished; the scope must
    // already be off for the caller and come back when the body resumes.
    EXPECT_FALSE(LocalizationService::inEnglishScope());
    EXPECT_EQ(QCoro::waitFor(call), (std::vector<std::string>{"Save", "Save", "Save"}));

    // Without at least two lookups the loop below could pass without having checked anything.
    ASSERT_GE(seenByUi.size(), 2u);
    for (const std::string& text : seenByUi) EXPECT_EQ(text, "Lưu");
    EXPECT_EQ(LocalizationService::stringFor("Save"), "Lưu");
    EXPECT_EQ(LocalizationService::dictionary().at("Save"), "Lưu");
    // A plain body gets its value back unchanged.
    EXPECT_EQ(LocalizationService::runInEnglish([] { return localized("Save"); }), "Save");
}

TEST(LocalizationReadAsset, NoAssetIsEnglish) {
    const LanguageTable table = QCoro::waitFor(LocalizationService::readAsset(std::nullopt, fixtures(), "vi"));
    EXPECT_EQ(table, LanguageTable{});
    // With no asset to read, the requested "vi" is dropped, so code and empty dictionary agree on
    // English.
    EXPECT_EQ(table.languageCode, "en");
}

// The root is a valid object here, so the file counts as read and keeps its code "vi"; a root that
// is a list counts as unreadable and falls back to "en".
TEST(LocalizationReadAsset, DictionaryMemberThatIsNotAnObjectGivesAnEmptyTable) {
    const LanguageTable table = readFixture("list_dictionary.json");
    EXPECT_TRUE(table.dictionary.is_object());
    EXPECT_TRUE(table.dictionary.empty());
    EXPECT_EQ(table.languageCode, "vi");
}

TEST(LocalizationReadAsset, UnreadableTablesLogAndFallBackToEnglish) {
    for (const char* name : {"missing.json", "truncated.json", "list_root.json"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        const LanguageTable table = readFixture(name);
        EXPECT_EQ(table.languageCode, "en");
        EXPECT_TRUE(table.dictionary.empty());
        ASSERT_EQ(log.lines().size(), 1u);
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        EXPECT_EQ(log.lines()[0].rfind(std::string("LocalizationService: could not load ") + name + " - ", 0), 0u)
            << log.lines()[0];
        // The line must be longer than the prefix with the name filled in, which means that some
        // reason follows the dash.
        EXPECT_GT(log.lines()[0].size(),
                  std::string("LocalizationService: could not load  - ").size() + std::strlen(name));
    }
}

TEST(LocalizationLoadAsset, ShippedVietnameseTableBecomesCurrent) {
    QCoro::waitFor(LocalizationService::loadAsset("assets/languages/vietnamese.json", "vi"));
    EXPECT_EQ(LocalizationService::languageCode(), "vi");
    EXPECT_EQ(localized("Cancel"), QString::fromUtf8("Hủy"));
    // Loading no asset returns the static service to English, which this test must do itself
    // because it does not use the fixture.
    QCoro::waitFor(LocalizationService::loadAsset(std::nullopt, "en"));
    EXPECT_EQ(LocalizationService::languageCode(), "en");
    EXPECT_EQ(localized("Cancel"), "Cancel");
}

}  // namespace
}  // namespace vd
