// com.tessaryn/system: showing a file in the file manager, opening a folder, free disk space,
// the processor's name and the scroll direction.
#pragma once

#include "framework/channels/encodable_value.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace vd {

class BinaryMessenger;

class SystemChannel {
  public:
    // How the desktop is asked; tests record instead of launching a file manager.
    struct Desktop {
        std::function<void(const QString& path)> revealFile;
        std::function<void(const QString& path)> openPath;
        // The desktop's natural-scrolling setting, asked on each call, off the UI thread.
        std::function<bool()> naturalScrolling;
    };

    explicit SystemChannel(BinaryMessenger& messenger, Desktop desktop = systemDesktop());

    // The desktop's file manager through its D-Bus interface, else the folder opened by the
    // desktop's URL handler. Never through a shell. The scrolling setting is read as
    // desktopNaturalScrolling() reads it.
    static Desktop systemDesktop();

    // Bytes available to an unprivileged user on the volume of path; absent when it cannot
    // be read (logged).
    static std::optional<int64_t> freeSpace(const std::string& path);
    // The first "model name" of cpuinfo text.
    static std::optional<std::string> cpuBrandFrom(const std::string& cpuinfo);
    static std::optional<std::string> cpuBrand();
};

}  // namespace vd
