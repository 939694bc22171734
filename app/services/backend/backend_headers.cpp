/*
 * Works out what a backend call says about this client: its language, its install id, its channel
 * and edition, and its build. The headers are rebuilt from current settings at each call, so a
 * changed language or a newly known install id shows in the next request. backendLanguageFor
 * chooses between the interface language and the content hook by function name.
 */
#include "services/backend/backend_headers.h"

#include "core/l10n/localization_service.h"
#include "services/backend/backend_config.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <array>

namespace vd {

namespace {

// Names are compared exactly, case included. A function missing from this list gets the interface
// language even when the hook is set.
constexpr std::array<std::string_view, 14> contentFunctions = {
    "templatesBrowse",  "templatesByIds",     "templatesCatalog", "templatesFeed",     "templatesRow",
    "templatesRelated", "templatesOccasions", "elementsHome",     "elementsBrowse",    "elementsFeed",
    "elementsTree",     "elementsGet",        "elementsInfo",     "elementsResolveIds"};

}  // namespace

std::string backendLanguageFor(std::string_view functionName) {
    const std::string loaded = LocalizationService::languageCode();
    if (std::find(contentFunctions.begin(), contentFunctions.end(), functionName) == contentFunctions.end())
        return loaded;
    if (!BackendConfig::contentLocaleHook) return loaded;
    try {
        auto answer = BackendConfig::contentLocaleHook();
        // No answer and an empty answer both fall back to the interface language.
        if (answer && !answer->empty()) return *answer;
    } catch (...) {
        // A failing hook only costs this call its content language.
    }
    return loaded;
}

std::vector<std::pair<std::string, std::string>> backendRequestHeaders() {
    std::vector<std::pair<std::string, std::string>> headers;
    headers.emplace_back("Accept-Language", LocalizationService::languageCode());
    // Left out until the session store has resolved the id, so early requests may go without it.
    if (!BackendConfig::installIdForHeaders.empty())
        headers.emplace_back("X-Parse-Installation-Id", BackendConfig::installIdForHeaders);
    headers.emplace_back("X-Tessaryn-Channel", BackendConfig::channel);
    headers.emplace_back("X-Tessaryn-Edition", BackendConfig::edition);
    return headers;
}

std::vector<std::pair<std::string, std::string>> clientBuildInfoParams() {
    std::vector<std::pair<std::string, std::string>> params;
    const std::string version = QCoreApplication::applicationVersion().toStdString();
    if (!version.empty()) {
        // The build number follows a "+" in the version text when the build gives one.
        const auto plus = version.find('+');
        // "2.1.0+45" gives appVersion "2.1.0" and build "45". Without a plus, find answers npos
        // and substr takes the whole text; "2.1.0+" gives no build.
        params.emplace_back("appVersion", version.substr(0, plus));
        if (plus != std::string::npos && plus + 1 < version.size())
            params.emplace_back("build", version.substr(plus + 1));
    }
    const std::string os = QSysInfo::prettyProductName().toStdString();
    if (!os.empty()) params.emplace_back("osVersion", os);
    return params;
}

}  // namespace vd
