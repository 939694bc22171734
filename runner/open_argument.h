// One command-line argument of the program as an open event: a file to open, or a link
// (any URL that is not a file URL).
#pragma once

#include <QString>

namespace vd {

struct OpenArgument {
    enum class Kind { File, Link };

    Kind kind;
    // An absolute path for a file; the URL's full text for a link.
    QString value;

    bool operator==(const OpenArgument&) const = default;
};

// A name that exists as a file is a file even when it looks like a URL ("a:b.png").
OpenArgument classifyOpenArgument(const QString& argument, const QString& workingDirectory);

}  // namespace vd
