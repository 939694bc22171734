#include "framework/prefs/settings_preference_store.h"

#include "framework/io/own_file_read.h"
#include "framework/logging/log.h"
#include "framework/prefs/set_aside_files.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <filesystem>

namespace vd {

namespace {

constexpr std::string_view kTag = "SettingsPreferenceStore";
// QSettings's lock file names a process in a few short lines.
constexpr std::int64_t kMaxLockFileBytes = 4096;

QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

QVariant toStoredForm(const PreferenceValue& value) {
    return std::visit(
        [](const auto& v) -> QVariant {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>)
                return QStringLiteral("%1").arg(v ? "true" : "false");
            else if constexpr (std::is_same_v<V, std::int64_t>)
                return QString::number(v);
            else if constexpr (std::is_same_v<V, double>)
                return toQString(preferenceDoubleText(v));
            else if constexpr (std::is_same_v<V, std::string>)
                return toQString(v);
            else if constexpr (std::is_same_v<V, PreferenceText>)
                return toQString(v.text);
            else {
                QStringList list;
                for (const std::string& item : v) list.append(toQString(item));
                return list;
            }
        },
        value);
}

// The file alone, without the organisation's and the system's files QSettings would read beside
// it: the program writes none of those, and a pipe put there would hold the start as well.
QString userIniPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vireldeck/Vireldeck.ini");
}

// QSettings opens the file, and the lock file beside it, with blocking reads of any length: each
// is judged first, and one that is no regular file or is too large is set aside, so QSettings
// starts from none.
std::unique_ptr<QSettings> checkedSettings(const QString& iniPath) {
    keepSettingsFilesSound(iniPath);
    return std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

}  // namespace

void keepSettingsFilesSound(const QString& iniPath) {
    const std::filesystem::path ini(iniPath.toStdString());
    SetAsideFiles::recordRead(SetAsideFileKind::settings, ini, checkOwnFile(ini, kMaxSettingsFileBytes, kTag));
    std::filesystem::path lock = ini;
    lock += ".lock";
    static_cast<void>(checkOwnFile(lock, kMaxLockFileBytes, kTag));
}

SettingsPreferenceStore::SettingsPreferenceStore() : SettingsPreferenceStore(userIniPath()) {}

SettingsPreferenceStore::SettingsPreferenceStore(const QString& iniPath) : _settings(checkedSettings(iniPath)) {}

SettingsPreferenceStore::~SettingsPreferenceStore() = default;

QString SettingsPreferenceStore::fileName() const {
    return _settings->fileName();
}

void SettingsPreferenceStore::remove(const std::string& key) {
    _settings->remove(toQString(key));
    save();
}

bool SettingsPreferenceStore::contains(const std::string& key) const {
    return _settings->contains(toQString(key));
}

std::vector<std::string> SettingsPreferenceStore::keys() const {
    std::vector<std::string> result;
    for (const QString& key : _settings->allKeys()) result.push_back(key.toStdString());
    return result;
}

std::optional<PreferenceValue> SettingsPreferenceStore::load(const std::string& key) const {
    const QVariant stored = _settings->value(toQString(key));
    if (stored.typeId() == QMetaType::QStringList) {
        std::vector<std::string> list;
        for (const QString& item : stored.toStringList()) list.push_back(item.toStdString());
        return list;
    }
    // QSettings writes an empty list as "@Invalid()", which reads back as no value.
    if (!stored.isValid())
        return contains(key) ? std::optional<PreferenceValue>(std::vector<std::string>{}) : std::nullopt;
    if (!stored.canConvert<QString>()) return std::nullopt;
    return PreferenceText{stored.toString().toStdString()};
}

void SettingsPreferenceStore::store(const std::string& key, const PreferenceValue& value) {
    _settings->setValue(toQString(key), toStoredForm(value));
    save();
}

// Written at once, so a crash later loses nothing; QSettings replaces the file atomically (a
// temporary file renamed over it) but first reads it again when it changed meanwhile.
void SettingsPreferenceStore::save() {
    keepSettingsFilesSound(_settings->fileName());
    _settings->sync();
    if (_settings->status() != QSettings::NoError) logWarning(kTag, "could not write " + _settings->fileName());
}

}  // namespace vd
