// The previews of the Showcase templates a first run leaves in the program's cache: seeded, the
// program under test does not render them all (some 20 CPU-s of software GL) while a test watches.
#pragma once

#include <QString>

namespace vd::test {

// Where the program keeps them below its cache home (XDG_CACHE_HOME, then the organisation and
// application names).
QString templatePreviewFolder(const QString& cacheHome);

// One preview of every template the library names, each left as it is when already there.
void seedTemplatePreviews(const QString& cacheHome);

}  // namespace vd::test
