// Embedded faces are bytes from opened projects: our directory check and permissions read come
// first, then the toolkit's loader; whatever the bytes, registering logs or loads, never crashes.
#include "services/fonts/sources/embedded_font_registry.h"
#include "services/project/service/archive_fonts.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static const bool platform = qputenv("QT_QPA_PLATFORM", "offscreen");
    // Kept until the process ends: destroyed at exit, it would outlive Qt's thread storage.
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    static_cast<void>(application);
    static_cast<void>(platform);
    static std::uint64_t serial = 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A family of its own each time, so every input reaches the loader rather than the first-copy test.
    const std::string family = "Fuzz Face " + std::to_string(serial++);
    vd::EmbeddedFontRegistry::instance().registerFaces({{family, "400", bytes, 0, vd::fontSha12(bytes)}},
                                                       [](const std::string&) { return false; });
    return 0;
}
