// Where tests find the built assets and where they leave pictures for a person to look at.
#pragma once

#include <QString>

namespace vd::test {

// Folder under the build tree for images a failing or visual test writes; created on demand.
QString outputDir(const QString& suite);

// The assets folder of the build tree (sources copied, materials compiled).
QString assetsDir();

}  // namespace vd::test
