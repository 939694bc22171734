// Receives the paths the desktop asks the application to open: those that arrived before the
// logic was ready, then each new one as it comes.
#pragma once

#include "framework/async/task.h"

#include <functional>
#include <string>

namespace vd {

class BinaryMessenger;

class FileOpenService {
  public:
    FileOpenService(BinaryMessenger& messenger, std::function<void(const std::string&)> onOpenFile);

    // Once: installs the handler, then asks for the initial files. Failures are ignored.
    Task<void> start();

  private:
    BinaryMessenger& _messenger;
    std::function<void(const std::string&)> _onOpenFile;
    bool _started = false;
};

}  // namespace vd
