/*
 * Turns a language choice into its stored name and back, and into the option that carries its
 * table and code. For the system choice, the locale name is first cut down to a current language
 * subtag and then compared with the codes of the options. The options sit in one constant table,
 * so the references and spans handed out stay valid while the program runs.
 */
#include "core/l10n/app_language.h"

#include <QLocale>

#include <array>
#include <cctype>
#include <utility>

namespace vd {
namespace {

// English has to stay first, because resolveAppLanguage falls back to the front entry.
const std::array<AppLanguageOption, 2> kOptions = {{
    {AppLanguage::english, "English", std::nullopt, "en"},
    {AppLanguage::vietnamese, "Ti\u1EBFng Vi\u1EC7t", "assets/languages/vietnamese.json", "vi"},
}};

// Two-letter language subtags the IANA registry deprecates, with their preferred values.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kDeprecated = {{
    {"in", "id"},
    {"iw", "he"},
    {"ji", "yi"},
    {"jw", "jv"},
    {"mo", "ro"},
}};

}  // namespace

std::string_view appLanguageName(AppLanguage language) {
    switch (language) {
        case AppLanguage::system:
            return "system";
        case AppLanguage::english:
            return "english";
        case AppLanguage::vietnamese:
            return "vietnamese";
    }
    return "system";
}

std::optional<AppLanguage> appLanguageFromName(std::string_view name) {
    // Comparing against appLanguageName keeps both directions in step, but a new enumerator must
    // join this list too, or its stored name would read back as nothing.
    for (AppLanguage language : {AppLanguage::system, AppLanguage::english, AppLanguage::vietnamese})
        if (appLanguageName(language) == name) return language;
    return std::nullopt;
}

std::span<const AppLanguageOption> appLanguageOptions() {
    return kOptions;
}

std::optional<std::string> appLanguageAsset(const AppLanguageOption& option) {
    if (!option.asset) return std::nullopt;
    return std::string(*option.asset);
}

std::string canonicalLanguageCode(std::string_view localeName) {
    std::string code;
    for (char c : localeName) {
        // "vi_VN" stops at the underscore and leaves "vi"; an empty name leaves an empty code,
        // which matches no option.
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    for (const auto& [old, current] : kDeprecated)
        if (code == old) return std::string(current);
    return code;
}

std::string systemLanguageCode() {
    return canonicalLanguageCode(QLocale::system().name().toStdString());
}

const AppLanguageOption& resolveAppLanguage(AppLanguage language, std::string_view systemLocaleName) {
    if (language != AppLanguage::system) {
        for (const AppLanguageOption& option : kOptions)
            if (option.language == language) return option;
    }
    const std::string code = canonicalLanguageCode(systemLocaleName);
    for (const AppLanguageOption& option : kOptions)
        if (option.code == code) return option;
    return kOptions.front();
}

}  // namespace vd
