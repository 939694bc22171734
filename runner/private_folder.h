// Whether a folder is the user's alone: a file another user made in it was made while the folder
// was open to them, and the user may remove it without anyone making it again.
#pragma once

#include <QString>

#include <sys/types.h>

#include <optional>

namespace vd {

// Owned by this user, and neither its group nor others may write into it.
bool isPrivateFolder(const QString& folder);

// The owner of the entry at path, links not followed; none when there is no entry.
std::optional<uid_t> ownerOf(const QString& path);

}  // namespace vd
