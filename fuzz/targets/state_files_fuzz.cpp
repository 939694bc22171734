// The program's own state files, whatever stands at them: a JSON store's file or its backup, or
// the settings file, holding any bytes, or a pipe, or a file past its cap. Reading never fails
// nor waits; a sound file is read as it is, left as it was and reads back what is written over
// it; anything else is set aside whole and its state starts empty.
//
// Input: one byte for the kind (store file, store backup, settings file), one for what stands
// there (a regular file of the rest, a pipe, a sparse file past the cap), then the bytes.
#include "framework/io/own_file_read.h"
#include "framework/prefs/settings_preference_store.h"
#include "framework/storage/app_data_directory.h"
#include "framework/storage/json_file_store.h"
#include "framework/values/json_nesting.h"

#include <QCoreApplication>
#include <QString>

#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

enum class Kind { storeFile, storeBackup, settingsFile };
enum class Stands { regular, pipe, pastTheCap };

const fs::path& root() {
    static const fs::path made = [] {
        std::string pattern = (fs::temp_directory_path() / "vd_state_files_fuzz_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) __builtin_trap();
        return fs::path(pattern);
    }();
    return made;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void plant(const fs::path& path, Stands stands, std::string_view bytes, std::int64_t cap) {
    fs::create_directories(path.parent_path());
    if (stands == Stands::pipe) {
        if (::mkfifo(path.c_str(), 0600) != 0) __builtin_trap();
        return;
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (stands == Stands::pastTheCap) fs::resize_file(path, static_cast<std::uintmax_t>(cap) + 1);
}

// The entries set aside beside path.
int setAsideCount(const fs::path& path) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        count += entry.path().filename().string().starts_with(path.filename().string() + ".damaged-");
    return count;
}

// What was planted is gone from its name and stands whole under one other.
void expectSetAside(const fs::path& path) {
    if (fs::exists(fs::symlink_status(path)) || setAsideCount(path) != 1) __builtin_trap();
}

vd::JsonStoreRead readStore(vd::JsonFileStore& store) {
    std::optional<vd::JsonStoreRead> answer;
    [](vd::JsonFileStore& s, std::optional<vd::JsonStoreRead>& out) -> vd::Task<void> { out = co_await s.read(); }(
        store, answer);
    // The read never suspends and never throws.
    if (!answer) __builtin_trap();
    return *answer;
}

void writeStore(vd::JsonFileStore& store, vd::Json json) {
    [](vd::JsonFileStore& s, vd::Json j) -> vd::Task<void> { co_await s.write(std::move(j)); }(store, std::move(json));
}

// The object a store would take from the text, or none.
std::optional<vd::Json> objectOf(std::string_view text) {
    if (!vd::jsonNestingWithin(text, 64)) return std::nullopt;
    vd::Json value = vd::Json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

void fuzzStore(Kind kind, Stands stands, std::string_view bytes) {
    const fs::path file = root() / "data" / "vireldeck" / "recents.json";
    const fs::path backup = fs::path(file.string() + ".bak");
    // Under the backup, the file itself is damaged so that the backup is what is read.
    if (kind == Kind::storeBackup) plant(file, Stands::regular, "{damaged", 0);
    const fs::path planted = kind == Kind::storeFile ? file : backup;
    plant(planted, stands, bytes, vd::kMaxStateFileBytes);
    vd::JsonFileStore store("vireldeck", "recents.json");
    const vd::JsonStoreRead answer = readStore(store);
    if (stands != Stands::regular) {
        expectSetAside(planted);
        if (answer.json || (kind == Kind::storeFile && !answer.resolved)) __builtin_trap();
        return;
    }
    if (readText(planted) != bytes) __builtin_trap();
    const std::optional<vd::Json> expected = objectOf(bytes);
    if (expected != answer.json) __builtin_trap();
    if (!answer.resolved) return;
    const vd::Json written = answer.json.value_or(vd::Json::object());
    writeStore(store, written);
    vd::JsonFileStore again("vireldeck", "recents.json");
    if (readStore(again).json != written) __builtin_trap();
}

void fuzzSettings(Stands stands, std::string_view bytes) {
    const fs::path file = root() / "config" / "Vireldeck.ini";
    plant(file, stands, bytes, vd::kMaxSettingsFileBytes);
    const QString path = QString::fromStdString(file.string());
    {
        vd::SettingsPreferenceStore store(path);
        if (stands != Stands::regular) {
            expectSetAside(file);
            if (!store.keys().empty()) __builtin_trap();
        }
        for (const std::string& key : store.keys()) static_cast<void>(store.getString(key));
        store.setString("tessaryn_fuzz", "written");
    }
    if (vd::SettingsPreferenceStore(path).getString("tessaryn_fuzz") != "written") __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    // The stores log every damaged copy; thousands of runs a second need none of it.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    vd::AppDataDirectory::setSuppliers([] { return vd::createdDirectory(root() / "data"); },
                                       [] { return root() / "fallback"; });
    std::atexit([] { fs::remove_all(root()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const auto kind = static_cast<Kind>(data[0] % 3);
    const auto stands = static_cast<Stands>(data[1] % 3);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    fs::remove_all(root() / "data");
    fs::remove_all(root() / "config");
    if (kind == Kind::settingsFile)
        fuzzSettings(stands, bytes);
    else
        fuzzStore(kind, stands, bytes);
    return 0;
}
