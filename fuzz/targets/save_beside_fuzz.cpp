// A user's folder may hold files of any name, those that look like a save's temporary files
// included: a save into the folder, which sweeps what killed saves left there, replaces the
// project file and leaves every other file as it was.
#include "engine/project_archive/project_file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

fs::path madeFolder() {
    char name[] = "/tmp/save_beside_fuzz_XXXXXX";
    return ::mkdtemp(name) ? fs::path(name) : fs::path();
}

void removeFolder();

const fs::path& folder() {
    static const fs::path made = madeFolder();
    // Registered once the folder is made, so it runs while the path still lives.
    [[maybe_unused]] static const bool removedAtExit = std::atexit(removeFolder) == 0;
    return made;
}

void removeFolder() {
    std::error_code ignored;
    fs::remove_all(folder(), ignored);
}

std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return in ? bytes.str() : std::string("\0unreadable", 11);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first line names the user's file, the rest is what it holds.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t line = text.find('\n');
    const std::string name(text.substr(0, line));
    const std::string_view bytes = line == std::string_view::npos ? std::string_view() : text.substr(line + 1, 4096);
    const fs::path project = folder() / "p.vireldeck";
    if (folder().empty() || name.empty() || name.size() > 255 || name == "." || name == ".." ||
        name == project.filename() || name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        return 0;
    const fs::path users = folder() / name;
    const int fd = ::open(users.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return 0;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    if (written) {
        vd::writeProjectFileSafely(project, bytes);
        if (read(users) != bytes || read(project) != bytes) __builtin_trap();
    }
    ::unlink(users.c_str());
    return 0;
}
