// installed.json is a file the user's data folder holds: any bytes in it leave the registry
// empty or holding records whose face names stay inside the face folder, and never crash.
#include "services/fonts/sources/installed_font_registry.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("vd_installed_fonts_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(made / "fonts" / "files");
        std::ofstream(made / "fonts" / "files" / "a.ttf") << "face";
        return made;
    }();
    std::ofstream(folder / "fonts" / "installed.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    vd::InstalledFontRegistry& registry = vd::InstalledFontRegistry::instance();
    registry.resetForTesting();
    registry.ensureLoaded(folder);
    for (const vd::InstalledFont& font : registry.installed())
        for (const vd::InstalledFace& face : font.faces)
            if (!vd::isPlainFontFileName(face.fileName)) __builtin_trap();
    return 0;
}
