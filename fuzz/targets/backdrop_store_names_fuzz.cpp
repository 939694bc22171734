// The backdrop store's file names from a provider and an id as a remote listing sends them:
// whatever the text, the name is one plain file name of safe characters inside the folder.
#include "services/image/appicon_backdrop_store/appicon_backdrop_store.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

bool safe(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first NUL (or the middle, without one) splits the input into the provider and the id.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const size_t split = text.find('\0') != std::string_view::npos ? text.find('\0') : size / 2;
    const std::string_view provider = text.substr(0, split);
    const std::string_view id = text.substr(std::min(size, split + 1));
    const std::string name = vd::AppIconBackdropStore::fileNameFor(provider, id);
    constexpr size_t kLongest = 2 * vd::AppIconBackdropStore::kMaxNamePart + 5;
    if (name.size() < 7 || name.size() > kLongest || !name.ends_with(".jpg")) __builtin_trap();
    for (char c : std::string_view(name).substr(0, name.size() - 4))
        if (!safe(c)) __builtin_trap();
    const std::filesystem::path folder = "/data/appicon_backdrops";
    const std::filesystem::path file = (folder / name).lexically_normal();
    if (file.parent_path() != folder || file.filename() != name) __builtin_trap();
    return 0;
}
