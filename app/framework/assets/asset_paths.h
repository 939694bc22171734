// Where the shipped assets are at run time.
#pragma once

#include <QString>

namespace vd {

// The assets folder: $VIRELDECK_ASSETS_DIR when set, else "assets" beside the folder of the
// running executable (the build tree and an installed tree share that layout).
QString assetsDir();

// An asset's absolute path from its path relative to the assets folder.
QString assetPath(const QString& relative);

}  // namespace vd
