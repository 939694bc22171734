// Files of the source tree as a test finds them when it runs. The suites' definitions name them
// relative to the source root, so that a compile line is the same in every clone and a clone in
// another folder shares the compiler cache.
#pragma once

#include <QString>

namespace vd::test {

// `relative`, a path below the source root (e.g. VD_TEST_SOURCE_DIR "/fixtures"), as an absolute
// path; an absolute path comes back as it is. The root is $VD_SOURCE_ROOT, which ctest gives every
// test (vd_test in cmake/modules.cmake); a test run without it stops, saying so.
QString sourcePath(const QString& relative);

}  // namespace vd::test
