// Where tests find the build tree's files and where they leave pictures for a person to look at.
#pragma once

#include <QString>

namespace vd::test {

// `relative`, a path below the build tree (e.g. VD_VIRELDECK_BINARY), as an absolute path. The
// build tree is found from the running executable, so that the suites' definitions name built
// files the same way in every clone.
QString buildPath(const QString& relative);

// Folder under the build tree for images a failing or visual test writes; created on demand.
QString outputDir(const QString& suite);

// The assets folder of the build tree (sources copied, materials compiled).
QString assetsDir();

}  // namespace vd::test
