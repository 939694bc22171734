// Opens web links and shows files in the file manager. Failures are logged and swallowed so
// that a missing desktop facility never stops the caller.
#pragma once

#include "framework/async/task.h"

#include <QUrl>

#include <functional>
#include <string>

namespace vd {

class BinaryMessenger;

class ShellService {
  public:
    // Only https, http and mailto links are opened: other schemes (file, custom handlers)
    // could start programs with text that came from outside.
    static void openUrl(const std::string& text);
    // Asks the executable's system channel to select the file in the file manager.
    static Task<void> revealInFileManager(std::string path);

    // Set once at start-up: the messenger the system channel is reached through.
    static void setMessenger(BinaryMessenger* messenger);
    // The desktop's URL opener; tests record instead.
    static std::function<bool(const QUrl&)>& urlOpener();
};

}  // namespace vd
