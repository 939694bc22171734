/*
 * Pins down two small string functions with tables of input and expected output: filling %@ and
 * %1$@ placeholders, and putting a language code into a file name. Malformed or unmatched
 * placeholders must stay in the text as they are.
 */
#include "core/l10n/fill_placeholders.h"
#include "core/l10n/language_scoped_file_name.h"

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(FillPlaceholders, NumberedAndPlainPlaceholders) {
    struct Case {
        const char* text;
        std::vector<std::string> args;
        const char* expected;
    };
    // Plain placeholders keep their own count, which numbered ones do not advance: in "%@ %1$@ %@"
    // the plain ones take A and B although %1$@ stands between them. Numbers start at 1, and one
    // too large for an integer is left alone like any other without an argument.
    const Case cases[] = {
        {"Photo by %1$@ on %2$@", {"A", "B"}, "Photo by A on B"},
        {"%1$@ s · %2$@ fps", {"3", "30"}, "3 s · 30 fps"},
        {"%@ of %@", {"A"}, "A of %@"},
        {"%2$@ %@", {"A", "B"}, "B A"},
        {"%0$@ and %3$@", {"A", "B"}, "%0$@ and %3$@"},
        {"%99999999999999999999$@", {"A"}, "%99999999999999999999$@"},
        {"%@ %1$@ %@", {"A", "B"}, "A A B"},
        {"100%@", {"x"}, "100x"},
        {"%%@ %$@ %1$ %1@ %", {"A"}, "%A %$@ %1$ %1@ %"},
        {"%1$@%1$@", {"ab"}, "abab"},
        {"no placeholders", {"A"}, "no placeholders"},
        // An argument is inserted as written, never read as a placeholder itself.
        {"%@ and %@", {"%@", "B"}, "%@ and B"},
    };
    for (const Case& c : cases) EXPECT_EQ(fillPlaceholders(c.text, c.args), c.expected) << c.text;
}

TEST(FillPlaceholders, WithoutArgumentsEveryPlaceholderStays) {
    EXPECT_EQ(fillPlaceholders("%@ of %1$@", {}), "%@ of %1$@");
}

TEST(LanguageScopedFileName, InsertsTheCodeBeforeTheLastDot) {
    struct Case {
        const char* name;
        const char* code;
        const char* expected;
    };
    // English names stay unchanged. A leading dot does not start an extension, so ".cache" gets
    // its code at the end, as a name without a dot does.
    const Case cases[] = {
        {"tree-ab12.json", "vi", "tree-ab12.vi.json"},
        {".cache", "vi", ".cache.vi"},
        {"notes", "vi", "notes.vi"},
        {"a.b.c", "vi", "a.b.vi.c"},
        {"trailing.", "vi", "trailing.vi."},
        {"tree-ab12.json", "en", "tree-ab12.json"},
        {"", "vi", ".vi"},
    };
    for (const Case& c : cases) EXPECT_EQ(languageScopedFileName(c.name, c.code), c.expected) << c.name;
}

}  // namespace
}  // namespace vd
