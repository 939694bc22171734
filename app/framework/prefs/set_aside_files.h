// The program's own files that a start could not use: the settings file or a library set aside
// beside itself (its state starting empty), or the settings file that could not be read at all
// (the session running on defaults). The log has said each; this record keeps them until the
// window has told the user, once a file. Any thread records; listeners hear on the application's
// thread.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

struct OwnFileRead;

enum class SetAsideFileKind { settings, library };

struct SetAsideFile {
    SetAsideFileKind kind = SetAsideFileKind::library;
    std::filesystem::path file;
    // Where its old copy went; none when it could not be read and was left where it is.
    std::optional<std::filesystem::path> asideAt;
    // Why, naming the file, as logged.
    std::string problem;

    bool operator==(const SetAsideFile&) const = default;
};

class SetAsideFiles {
  public:
    // Keeps the file unless it was recorded before; whether it was new.
    static bool record(SetAsideFile file);
    // Records what a read of an own file found, when it set the file aside, or (for the settings
    // file) when it could not read it; nothing otherwise.
    static void recordRead(SetAsideFileKind kind, const std::filesystem::path& file, const OwnFileRead& read);
    // What was recorded and not taken yet, oldest first.
    static std::vector<SetAsideFile> take();
    // listener runs, queued, after each new record; one listener, none when empty.
    static void setListener(std::function<void()> listener);
    // Forgets every record and the listener (tests).
    static void reset();
};

}  // namespace vd
