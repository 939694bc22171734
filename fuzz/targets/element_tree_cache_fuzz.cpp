// A description cache file as found on disk: any bytes read as a map or as nothing.
#include "services/elements/element_tree_cache.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("element_tree_fuzz_" + std::to_string(::getpid()));
    static vd::ElementTreeCache cache(folder);
    std::filesystem::create_directories(folder);
    {
        std::ofstream out(folder / cache.fileName("asset", "key", "en"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::optional<vd::Json> map = cache.read("asset", "key", "en");
    if (map && !map->is_object()) std::abort();
    return 0;
}
