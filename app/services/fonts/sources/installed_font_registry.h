// The font families installed into the application itself: an index, fonts/installed.json in
// the data folder, with the face files in fonts/files. The registry reads, prunes and rewrites
// the index and hands every face to text; nothing here installs a font. Its listeners hear once
// after the start-up registration when any family is installed, so what was drawn before in a
// stand-in face is drawn again.
#pragma once

#include "framework/notify/change_notifier.h"
#include "framework/values/json.h"

#include <QByteArray>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vd {

struct InstalledFace {
    std::string key;       // face key: weight, "i" when italic
    std::string fileName;  // a plain name inside fonts/files
    int64_t bytes = 0;
    std::optional<std::string> sourceUrl{};

    bool operator==(const InstalledFace&) const = default;
    Json toJson() const;
    // None without "key" and "fileName"; throws std::invalid_argument for a mistyped member.
    static std::optional<InstalledFace> fromJson(const Json& json);
};

struct InstalledFont {
    std::string id;
    std::string family;
    std::string provider = "unknown";
    std::vector<InstalledFace> faces{};
    std::string installedAt{};  // ISO 8601, UTC

    bool operator==(const InstalledFont&) const = default;
    std::string identity() const { return provider + ":" + id; }
    std::vector<std::string> faceKeys() const;
    Json toJson() const;
    // None without "id", "family" or a readable face; throws std::invalid_argument for a
    // mistyped member.
    static std::optional<InstalledFont> fromJson(const Json& json);
};

// A face file name taken from the index names a file inside the face folder only.
bool isPlainFontFileName(const std::string& name);

class InstalledFontRegistry : public ChangeNotifier {
  public:
    static InstalledFontRegistry& instance();

    // Reads the index under dataFolder once per process; later calls return at once.
    void ensureLoaded(const std::filesystem::path& dataFolder);
    // ensureLoaded, then every record's faces reach text; then the listeners, when any family
    // is installed.
    void loadAndRegisterAll(const std::filesystem::path& dataFolder);
    // The same with the index and every face file read on a worker: only handing the faces to text,
    // telling the listeners and then done run on the calling (UI) thread, in a later event-loop turn.
    void loadAndRegisterAllInBackground(std::filesystem::path dataFolder, std::function<void()> done = {});

    std::optional<InstalledFont> byFamily(const std::string& family) const;
    bool isInstalled(const std::string& family) const { return byFamily(family).has_value(); }
    bool isLiveInEngine(const std::string& family) const;
    // By family in code-unit order.
    std::vector<InstalledFont> installed() const;
    std::vector<std::string> installedFamilies() const;

    // A fresh registry, for tests.
    void resetForTesting();

    // family lower-cased, in insertion order
    using Index = std::vector<std::pair<std::string, InstalledFont>>;
    // A record's face files by name, in face order.
    using FaceFiles = std::vector<std::pair<std::string, QByteArray>>;

  private:
    // False, with a log line, when another record of the family is already live.
    bool mayRegister(const InstalledFont& font);
    void registerRecord(const InstalledFont& font, const std::filesystem::path& filesFolder);
    // Throws when the font loader refuses a face.
    void registerFaces(const InstalledFont& font, const FaceFiles& faces);
    // What a background read found, by index key: its records' faces, or why they could not be read.
    void registerRead(const Index& index, const std::map<std::string, FaceFiles>& faces,
                      const std::map<std::string, std::string>& failures);

    bool _loaded = false;
    Index _index;
    std::map<std::string, std::string> _live;  // family as registered -> identity
    std::set<std::string> _restart;            // family lower-cased
};

}  // namespace vd
