// The open and save panels. While one is shown it counts as an open overlay, so menu
// commands wait; every picked or dropped path goes through the bookmark store.
#pragma once

#include "framework/async/task.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vd {

enum class PickFileType { any, image, video, audio, custom };

struct PickedFile {
    std::string path;
    std::optional<QByteArray> bytes;  // only when asked for
};

struct PanelRequest {
    std::string title;
    std::string directory;
    std::string fileName;
    std::vector<std::string> extensions;  // empty: any file
    bool multiple = false;
};

// An empty initial directory opens the home folder (see panelStartFolder for a kind's own).
class SandboxedFilePicker {
  public:
    // None when the user cancels.
    static Task<std::optional<std::vector<PickedFile>>> pickAndBookmark(PickFileType type, bool allowMultiple = false,
                                                                        std::vector<std::string> allowedExtensions = {},
                                                                        std::string initialDirectory = {},
                                                                        bool withData = false);
    // None when cancelled; otherwise the path with an allowed extension ensured.
    static Task<std::optional<std::string>> pickSavePath(std::vector<std::string> allowedExtensions,
                                                         std::string fileName, std::string initialDirectory,
                                                         std::string dialogTitle = {});
    static std::vector<std::string> bookmarkDroppedPaths(const std::vector<std::string>& paths);

    // The panels themselves (QFileDialog unless replaced, e.g. by tests); empty means cancelled.
    using OpenPanel = std::function<std::vector<std::string>(const PanelRequest&)>;
    using SavePanel = std::function<std::optional<std::string>(const PanelRequest&)>;
    static OpenPanel& openPanel();
    static SavePanel& savePanel();
};

}  // namespace vd
