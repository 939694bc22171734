// The languages a user can choose and how a choice resolves to a table.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vd {

enum class AppLanguage { system, english, vietnamese };

std::string_view appLanguageName(AppLanguage language);
std::optional<AppLanguage> appLanguageFromName(std::string_view name);

struct AppLanguageOption {
    AppLanguage language;
    std::string_view label;                 // shown as written
    std::optional<std::string_view> asset;  // relative to the assets folder; none for English
    std::string_view code;

    bool operator==(const AppLanguageOption&) const = default;
};

// English, then Vietnamese; "system" has no option of its own.
std::span<const AppLanguageOption> appLanguageOptions();

// The option's table asset as the table readers take it; none for English.
std::optional<std::string> appLanguageAsset(const AppLanguageOption& option);

// The language subtag of a locale name ("vi_VN", "iw-IL", "fr"), lower-cased, with
// deprecated codes replaced by their current ones ("iw" -> "he").
std::string canonicalLanguageCode(std::string_view localeName);

// The system's language code, canonical as above.
std::string systemLanguageCode();

// english and vietnamese give their option; system gives the option whose code is the
// system locale's language, else English.
const AppLanguageOption& resolveAppLanguage(AppLanguage language, std::string_view systemLocaleName);

}  // namespace vd
