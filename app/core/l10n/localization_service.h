// The table of the current language and the lookup of every user-facing text in it. The
// English text is the key; whatever has no translation is shown in English. UI thread only.
#pragma once

#include "core/l10n/language_table.h"
#include "framework/async/async_context.h"
#include "framework/async/task.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vd {

class LocalizationService {
  public:
    static const nlohmann::json& dictionary();
    static void setDictionary(nlohmann::json dictionary);
    static const std::string& languageCode();
    static void setLanguageCode(std::string code);

    // The translation of key (first in the context's nested table, then at the top level),
    // or key itself when there is none, when it is empty or not a string, or in English scope.
    static std::string stringFor(std::string_view key, std::optional<std::string_view> context = std::nullopt);

    // Runs body with every lookup answering English, also in the continuations of a vd::Task
    // that body returns, while code the event loop runs in between keeps the current language.
    template <typename Body>
    static decltype(auto) runInEnglish(Body&& body) {
        AsyncScope<bool> scope(englishScope(), true);
        return std::forward<Body>(body)();
    }
    static bool inEnglishScope() { return englishScope().get(); }

    // Reads a language table without changing any state; no asset gives English. A table that
    // cannot be read logs why and gives English ("en"), whatever code was asked for. The asset
    // path is an asset key ("assets/languages/vietnamese.json") or a path relative to bundleDir
    // (default: rootBundleDir()); a key's "assets/" names the bundle folder itself.
    static Task<LanguageTable> readAsset(std::optional<std::string> assetPath, std::optional<QString> bundleDir,
                                         std::string languageCode);
    // readAsset from the root bundle, then makes the result current.
    static Task<void> loadAsset(std::optional<std::string> assetPath, std::string languageCode);

    // The application's own assets folder.
    static QString rootBundleDir();
    // The path of an asset inside the bundle folder.
    static QString insideBundle(std::string_view assetPath);

  private:
    static const AsyncSlot<bool>& englishScope();
};

}  // namespace vd
