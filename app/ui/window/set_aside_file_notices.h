// Tells the user, in the window, of each own file a start could not use (set_aside_files.h): the
// settings file or a library set aside, naming it and where its old copy went, or the settings
// file that could not be read. One warning notice a file, once.
#pragma once

#include "framework/prefs/set_aside_files.h"

#include <QString>

namespace vd {

// The notice's words for one file.
QString setAsideFileNotice(const SetAsideFile& file);

// Shows a notice for each file recorded so far, and from now on for each one recorded later.
void announceSetAsideFiles();

}  // namespace vd
