// The machine's load as the benches print it beside their figures: other work inflates every one.
#pragma once

#include <QFile>

#include <string>

namespace vd {

// The first three fields of /proc/loadavg, "unknown" where it cannot be read.
inline std::string loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly)) return "unknown";
    return file.readAll().split(' ').mid(0, 3).join(' ').toStdString();
}

}  // namespace vd
