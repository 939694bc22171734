// The folder each kind of file panel last chose a file in, so the next panel of that kind
// starts there. Kept in the preference store, one key per purpose.
#pragma once

#include "framework/async/task.h"

#include <optional>
#include <string>

namespace vd {

class PreferenceStore;

enum class FileDialogPurpose { projects, importImage, exportFile, lutLibrary, colorProfile };

const char* fileDialogPreferenceKey(FileDialogPurpose purpose);

class FileDialogDirectory {
  public:
    // The remembered folder when it still exists.
    static Task<std::optional<std::string>> last(PreferenceStore& preferences, FileDialogPurpose purpose);
    // Remembers the folder holding path; never throws.
    static Task<void> rememberFile(PreferenceStore& preferences, FileDialogPurpose purpose, std::string path);
    static Task<void> rememberDir(PreferenceStore& preferences, FileDialogPurpose purpose, std::string folder);
};

}  // namespace vd
