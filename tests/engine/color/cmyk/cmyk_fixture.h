// The CMYK profiles the suite reads, and a user profile folder of its own.
#pragma once

#include "support/test_paths.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace vd::test {

inline const char* kGhostscriptCmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";
inline const char* kGhostscriptRgb = "/usr/share/color/icc/ghostscript/default_rgb.icc";

inline std::string readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

inline QString builtinCmykPath() {
    return assetsDir() + "/color/profiles/FOGRA39L_coated.icc";
}

inline std::string builtinCmykBytes() {
    return readBytes(builtinCmykPath());
}

}  // namespace vd::test
