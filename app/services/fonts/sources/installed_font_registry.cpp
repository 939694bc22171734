#include "services/fonts/sources/installed_font_registry.h"

#include "core/fonts/font_face_registration.h"
#include "framework/async/home_thread.h"
#include "framework/async/worker_pool.h"
#include "framework/io/atomic_file_write.h"
#include "framework/io/outside_file.h"
#include "framework/io/own_file_read.h"
#include "framework/logging/log.h"
#include "framework/values/json_nesting.h"
#include "services/fonts/sources/font_family_key.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <variant>

namespace vd {
namespace {

constexpr std::string_view kInstalledTag = "[fonts]";
constexpr std::string_view kPrefix = "InstalledFontRegistry: ";
constexpr int kIndexNesting = 16;

// Present and not null: must be text.
std::optional<std::string> textOf(const Json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw std::invalid_argument(std::string("\"") + key + "\" is not a string");
    return found->get<std::string>();
}

// The largest face file read back: above the largest font collections in use.
constexpr std::int64_t kMaxInstalledFaceBytes = std::int64_t{256} << 20;

// A size from the index file, which anyone may have written: saturated into 0 .. INT64_MAX, never
// converted out of range (1e300, 2^64 - 1) or left negative.
int64_t sizeOf(const Json& number) {
    if (number.is_number_unsigned()) return int64_t(std::min<uint64_t>(number.get<uint64_t>(), INT64_MAX));
    if (number.is_number_integer()) return std::max<int64_t>(number.get<int64_t>(), 0);
    const double value = number.get<double>();
    if (!std::isfinite(value)) throw std::invalid_argument("\"bytes\" is not a finite number");
    return int64_t(std::clamp(std::trunc(value), 0.0, 9.2e18));
}

}  // namespace

Json InstalledFace::toJson() const {
    Json json = Json::object();
    json["key"] = key;
    json["fileName"] = fileName;
    json["bytes"] = bytes;
    if (sourceUrl) json["sourceUrl"] = *sourceUrl;
    return json;
}

std::optional<InstalledFace> InstalledFace::fromJson(const Json& json) {
    std::optional<std::string> key = textOf(json, "key");
    std::optional<std::string> fileName = textOf(json, "fileName");
    int64_t bytes = 0;
    if (const auto found = json.find("bytes"); found != json.end() && !found->is_null()) {
        if (!found->is_number()) throw std::invalid_argument("\"bytes\" is not a number");
        bytes = sizeOf(*found);
    }
    if (!key || !fileName) return std::nullopt;
    InstalledFace face{std::move(*key), std::move(*fileName), bytes, std::nullopt};
    if (const auto url = json.find("sourceUrl");
        url != json.end() && url->is_string() && !url->get<std::string>().empty())
        face.sourceUrl = url->get<std::string>();
    return face;
}

std::vector<std::string> InstalledFont::faceKeys() const {
    std::vector<std::string> keys;
    for (const InstalledFace& face : faces) keys.push_back(face.key);
    return keys;
}

Json InstalledFont::toJson() const {
    Json json = Json::object();
    json["id"] = id;
    json["family"] = family;
    json["provider"] = provider;
    Json list = Json::array();
    for (const InstalledFace& face : faces) list.push_back(face.toJson());
    json["faces"] = std::move(list);
    json["installedAt"] = installedAt;
    return json;
}

std::optional<InstalledFont> InstalledFont::fromJson(const Json& json) {
    std::optional<std::string> id = textOf(json, "id");
    std::optional<std::string> family = textOf(json, "family");
    std::optional<std::string> provider = textOf(json, "provider");
    std::optional<std::string> installedAt = textOf(json, "installedAt");
    if (!id || !family) return std::nullopt;
    InstalledFont font{std::move(*id),
                       std::move(*family),
                       provider.value_or("unknown"),
                       {},
                       installedAt.value_or("1970-01-01T00:00:00.000Z")};
    if (const auto faces = json.find("faces"); faces != json.end() && faces->is_array())
        for (const Json& element : *faces)
            if (element.is_object())
                if (std::optional<InstalledFace> face = InstalledFace::fromJson(element))
                    font.faces.push_back(std::move(*face));
    if (font.faces.empty()) return std::nullopt;
    return font;
}

bool isPlainFontFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos &&
           name.find("..") == std::string::npos;
}

InstalledFontRegistry& InstalledFontRegistry::instance() {
    static InstalledFontRegistry registry;
    return registry;
}

namespace {

void persistIndex(const std::filesystem::path& fontsFolder, const InstalledFontRegistry::Index& index) {
    Json list = Json::array();
    for (const auto& entry : index) list.push_back(entry.second.toJson());
    try {
        writeFileAtomically(fontsFolder / "installed.json", list.dump());
    } catch (const std::exception& error) {
        logWarning(kInstalledTag, std::string(kPrefix) + "index write failed: " + error.what());
    }
}

// The index in fontsFolder without faces whose files are gone (written back when any were).
InstalledFontRegistry::Index readIndex(const std::filesystem::path& fontsFolder) {
    InstalledFontRegistry::Index read;
    // A pipe or a file past the cap at the index is set aside: the fonts start clean.
    const OwnFileRead indexFile = readOwnFile(fontsFolder / "installed.json", kMaxStateFileBytes, kInstalledTag);
    if (indexFile.status == OwnFileStatus::unreadable) throw std::runtime_error(indexFile.problem);
    if (indexFile.status != OwnFileStatus::sound) return read;
    const std::string& text = indexFile.bytes;
    if (!jsonNestingWithin(text, kIndexNesting)) throw std::runtime_error("index nested too deeply");
    const Json index = Json::parse(text);
    if (!index.is_array()) return read;
    const std::filesystem::path files = fontsFolder / "files";
    std::filesystem::create_directories(files);
    bool changed = false;
    for (const Json& element : index) {
        if (!element.is_object()) continue;
        std::optional<InstalledFont> font = InstalledFont::fromJson(element);
        if (!font) continue;
        const size_t listed = font->faces.size();
        std::erase_if(font->faces, [&](const InstalledFace& face) {
            return !isPlainFontFileName(face.fileName) || !std::filesystem::is_regular_file(files / face.fileName);
        });
        changed = changed || font->faces.size() < listed;
        if (font->faces.empty()) continue;
        const std::string key = fontFamilyKey(font->family);
        const auto held = std::find_if(read.begin(), read.end(), [&](const auto& entry) { return entry.first == key; });
        if (held != read.end())
            held->second = std::move(*font);
        else
            read.emplace_back(key, std::move(*font));
    }
    if (changed) persistIndex(fontsFolder, read);
    return read;
}

// The index read from dataFolder, clean when it cannot be read.
InstalledFontRegistry::Index loadIndex(const std::filesystem::path& dataFolder) {
    try {
        const std::filesystem::path fonts = dataFolder / "fonts";
        std::filesystem::create_directories(fonts);
        return readIndex(fonts);
    } catch (const std::exception& error) {
        logWarning(kInstalledTag, std::string(kPrefix) + "index unreadable, starting clean: " + error.what());
        return {};
    }
}

// Throws when a listed face file cannot be read.
InstalledFontRegistry::FaceFiles readFaceFiles(const InstalledFont& font, const std::filesystem::path& filesFolder) {
    std::filesystem::create_directories(filesFolder);
    InstalledFontRegistry::FaceFiles faces;
    for (const InstalledFace& face : font.faces) {
        if (!isPlainFontFileName(face.fileName)) continue;
        OutsideFileOpen opened = openOutsideFile(std::filesystem::absolute(filesFolder / face.fileName),
                                                 kMaxInstalledFaceBytes);
        if (const auto* refusal = std::get_if<OutsideFileRefusal>(&opened)) {
            if (refusal->problem == OutsideFileProblem::missing || refusal->problem == OutsideFileProblem::notRegular)
                continue;
            throw std::runtime_error(refusal->text);
        }
        const std::string bytes = std::get<OutsideFile>(opened).readAll();
        faces.emplace_back(face.fileName, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
    return faces;
}

// What a background load read: the index and, by family key, each record's face files or why
// they could not be read.
struct ReadInstalledFonts {
    InstalledFontRegistry::Index index;
    std::map<std::string, InstalledFontRegistry::FaceFiles> faces;
    std::map<std::string, std::string> failures;
};

ReadInstalledFonts readInstalledFonts(const std::filesystem::path& dataFolder) {
    ReadInstalledFonts read{loadIndex(dataFolder), {}, {}};
    const std::filesystem::path files = dataFolder / "fonts" / "files";
    for (const auto& [key, font] : read.index) {
        try {
            read.faces[key] = readFaceFiles(font, files);
        } catch (const std::exception& error) {
            read.failures[key] = error.what();
        }
    }
    return read;
}

}  // namespace

void InstalledFontRegistry::ensureLoaded(const std::filesystem::path& dataFolder) {
    if (_loaded) return;
    _loaded = true;
    _index = loadIndex(dataFolder);
}

void InstalledFontRegistry::loadAndRegisterAll(const std::filesystem::path& dataFolder) {
    ensureLoaded(dataFolder);
    const std::filesystem::path files = dataFolder / "fonts" / "files";
    const auto snapshot = _index;
    for (const auto& entry : snapshot) registerRecord(entry.second, files);
    if (!_index.empty()) notifyListeners();
}

void InstalledFontRegistry::loadAndRegisterAllInBackground(std::filesystem::path dataFolder,
                                                           std::function<void()> done) {
    // A job and a call home rather than a suspended coroutine: a call the event loop never runs
    // (the program quitting first) is freed with the loop's queue instead of staying suspended.
    WorkerPool::shared().post(
        [this, dataFolder = std::move(dataFolder), home = runOnThisThread(), done = std::move(done)] {
            std::shared_ptr<const ReadInstalledFonts> read;
            std::string failure;
            try {
                read = std::make_shared<const ReadInstalledFonts>(readInstalledFonts(dataFolder));
            } catch (const std::exception& error) {
                failure = error.what();
            }
            home([this, read, failure, done] {
                if (read)
                    registerRead(read->index, read->faces, read->failures);
                else
                    logWarning(kInstalledTag, std::string(kPrefix) + "installed fonts not read: " + failure);
                if (done) done();
            });
        });
}

void InstalledFontRegistry::registerRead(const Index& index, const std::map<std::string, FaceFiles>& faces,
                                         const std::map<std::string, std::string>& failures) {
    // A load on this thread meanwhile already holds the index; the files on disk are the same.
    if (!_loaded) {
        _loaded = true;
        _index = index;
    }
    for (const auto& [key, font] : index) {
        if (!mayRegister(font)) continue;
        try {
            if (const auto failed = failures.find(key); failed != failures.end())
                throw std::runtime_error(failed->second);
            registerFaces(font, faces.at(key));
        } catch (const std::exception& error) {
            logWarning(kInstalledTag, std::string(kPrefix) + "failed to register " + font.family + ": " + error.what());
        }
    }
    if (!_index.empty()) notifyListeners();
}

bool InstalledFontRegistry::mayRegister(const InstalledFont& font) {
    const auto live = _live.find(font.family);
    if (live == _live.end()) return true;
    if (live->second == font.identity()) return false;
    _restart.insert(fontFamilyKey(font.family));
    logWarning(kInstalledTag, std::string(kPrefix) + "\"" + font.family + "\" is already live in this process as " +
                                  live->second + ", so " + font.identity() + " cannot render until restart.");
    return false;
}

void InstalledFontRegistry::registerRecord(const InstalledFont& font, const std::filesystem::path& filesFolder) {
    if (!mayRegister(font)) return;
    try {
        registerFaces(font, readFaceFiles(font, filesFolder));
    } catch (const std::exception& error) {
        logWarning(kInstalledTag, std::string(kPrefix) + "failed to register " + font.family + ": " + error.what());
    }
}

void InstalledFontRegistry::registerFaces(const InstalledFont& font, const FaceFiles& faces) {
    for (const auto& [fileName, bytes] : faces)
        if (!registerFontFace(QString::fromStdString(font.family), bytes))
            throw std::runtime_error("the font loader refused " + fileName);
    _live[font.family] = font.identity();
    _restart.erase(fontFamilyKey(font.family));
}

std::optional<InstalledFont> InstalledFontRegistry::byFamily(const std::string& family) const {
    const std::string key = fontFamilyKey(family);
    const auto found =
        std::find_if(_index.begin(), _index.end(), [&](const auto& entry) { return entry.first == key; });
    return found == _index.end() ? std::nullopt : std::optional<InstalledFont>(found->second);
}

bool InstalledFontRegistry::isLiveInEngine(const std::string& family) const {
    const std::optional<InstalledFont> font = byFamily(family);
    if (!font) return false;
    const auto live = _live.find(font->family);
    return live != _live.end() && live->second == font->identity();
}

std::vector<InstalledFont> InstalledFontRegistry::installed() const {
    std::vector<InstalledFont> fonts;
    for (const auto& entry : _index) fonts.push_back(entry.second);
    std::sort(fonts.begin(), fonts.end(), [](const auto& a, const auto& b) { return a.family < b.family; });
    return fonts;
}

std::vector<std::string> InstalledFontRegistry::installedFamilies() const {
    std::vector<std::string> families;
    for (const InstalledFont& font : installed()) families.push_back(font.family);
    return families;
}

void InstalledFontRegistry::resetForTesting() {
    _loaded = false;
    _index.clear();
    _live.clear();
    _restart.clear();
}

}  // namespace vd
