// Where tests find the source and build trees' files and where they leave pictures for a person to
// look at. The suites' definitions name files relative to those roots, so that a compile line is the
// same in every clone and a clone in another folder shares the compiler cache.
#pragma once

#include <QString>

namespace vd::test {

// `relative`, a path below the source root (e.g. VD_TEST_SOURCE_DIR "/fixtures"), as an absolute
// path; an absolute path comes back as it is. The root is $VD_SOURCE_ROOT, which ctest gives every
// test (vd_test in cmake/modules.cmake); a test run without it stops, saying so.
QString sourcePath(const QString& relative);

// `relative`, a path below the build tree (e.g. VD_VIRELDECK_BINARY), as an absolute path. The
// build tree is found from the running executable, so that the suites' definitions name built
// files the same way in every clone.
QString buildPath(const QString& relative);

// Folder under the build tree for images a failing or visual test writes; created on demand.
QString outputDir(const QString& suite);

// The assets folder of the build tree (sources copied, materials compiled).
QString assetsDir();

}  // namespace vd::test
