/*
 * Holds the current dictionary and language code and answers text lookups from them, falling back
 * to the key itself. Reading a table is kept apart from making it current: readAsset does the file
 * work on a worker and returns a value, while loadAsset or another caller stores the result
 * through the setters. A failed read therefore never leaves a half-replaced dictionary.
 */
#include "core/l10n/localization_service.h"

#include "framework/assets/asset_paths.h"
#include "framework/async/worker_pool.h"
#include "framework/logging/log.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace vd {
namespace {

// Language tables are small; anything far larger is not one.
constexpr qint64 kMaxTableBytes = 16 * 1024 * 1024;

// The function-local static is built on first use, so a lookup made during static initialisation
// still finds an object.
nlohmann::json& currentDictionary() {
    static nlohmann::json dictionary = nlohmann::json::object();
    return dictionary;
}

std::string& currentLanguageCode() {
    static std::string code = "en";
    return code;
}

// An empty translation counts as missing, so an unfinished entry shows the English text instead of
// a blank. A nested context table met under the same key is no string and is passed over too.
const nlohmann::json* translationIn(const nlohmann::json& table, std::string_view key) {
    if (!table.is_object()) return nullptr;
    const auto found = table.find(key);
    if (found == table.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) return nullptr;
    return &*found;
}

QByteArray readTableBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(file.errorString().toStdString());
    // The size is checked before reading, so an oversized file is refused without being loaded
    // into memory.
    if (file.size() > kMaxTableBytes) throw std::runtime_error("file too large");
    return file.readAll();
}

nlohmann::json dictionaryOf(const QByteArray& bytes) {
    const nlohmann::json root = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
    if (!root.is_object()) throw std::runtime_error("root is not an object");
    const auto member = root.find("dictionary");
    // A root without a "dictionary" object is no error: it gives an empty dictionary, so lookups
    // return their keys while the requested language code is kept.
    return member != root.end() && member->is_object() ? *member : nlohmann::json::object();
}

}  // namespace

const nlohmann::json& LocalizationService::dictionary() {
    return currentDictionary();
}

void LocalizationService::setDictionary(nlohmann::json dictionary) {
    currentDictionary() = std::move(dictionary);
}

const std::string& LocalizationService::languageCode() {
    return currentLanguageCode();
}

void LocalizationService::setLanguageCode(std::string code) {
    currentLanguageCode() = std::move(code);
}

const AsyncSlot<bool>& LocalizationService::englishScope() {
    static const AsyncSlot<bool> slot{false};
    return slot;
}

std::string LocalizationService::stringFor(std::string_view key, std::optional<std::string_view> context) {
    if (inEnglishScope()) return std::string(key);
    const nlohmann::json& table = currentDictionary();
    if (context) {
        // A context that is absent, or that lacks the key, falls through to the top-level lookup
        // below.
        const auto nested = table.find(*context);
        if (nested != table.end())
            if (const nlohmann::json* hit = translationIn(*nested, key)) return hit->get<std::string>();
    }
    if (const nlohmann::json* hit = translationIn(table, key)) return hit->get<std::string>();
    return std::string(key);
}

QString LocalizationService::insideBundle(std::string_view assetPath) {
    // Tables are named by their asset key; the bundle folder is the assets folder itself.
    constexpr std::string_view kAssetsPrefix = "assets/";
    // "assets/languages/vietnamese.json" becomes "languages/vietnamese.json"; without this the
    // folder would be doubled when joined to the bundle path.
    if (assetPath.starts_with(kAssetsPrefix)) assetPath.remove_prefix(kAssetsPrefix.size());
    return QString::fromUtf8(assetPath.data(), static_cast<qsizetype>(assetPath.size()));
}

QString LocalizationService::rootBundleDir() {
    return assetsDir();
}

Task<LanguageTable> LocalizationService::readAsset(std::optional<std::string> assetPath,
                                                   std::optional<QString> bundleDir, std::string languageCode) {
    if (!assetPath) co_return LanguageTable{};
    const QString path = QDir(bundleDir.value_or(rootBundleDir())).filePath(insideBundle(*assetPath));
    // Built before the co_await: GCC 12 mishandles lambda temporaries inside one.
    std::function<QByteArray(QByteArray)> read = [path](QByteArray) { return readTableBytes(path); };
    try {
        // The file is read on the pool, but parsing happens after the await; errors from either
        // end in the same catch.
        const QByteArray bytes = co_await WorkerPool::shared().run(std::move(read), QByteArray());
        co_return LanguageTable{dictionaryOf(bytes), std::move(languageCode)};
    } catch (const std::exception& error) {
        logDebug("LocalizationService", "could not load " + *assetPath + " - " + error.what());
    }
    // The default table carries "en", not the requested code, so the code matches the English
    // texts that will be shown.
    co_return LanguageTable{};
}

Task<void> LocalizationService::loadAsset(std::optional<std::string> assetPath, std::string languageCode) {
    LanguageTable table = co_await readAsset(std::move(assetPath), std::nullopt, std::move(languageCode));
    setDictionary(std::move(table.dictionary));
    setLanguageCode(std::move(table.languageCode));
}

}  // namespace vd
