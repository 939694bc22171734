// Small hand-made ICC structures and the profiles the suites read: the built-in one of the build
// tree and Debian's Ghostscript CMYK profile.
#pragma once

#include "support/test_paths.h"

#include <QFile>

#include <cstdint>
#include <string>

namespace vd::test {

inline const char* kGhostscriptCmyk = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

inline std::string readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

inline std::string builtinCmykBytes() {
    return readBytes(assetsDir() + "/color/profiles/FOGRA39L_coated.icc");
}

struct IccBytes {
    std::string bytes;
    IccBytes& u8(uint8_t v) {
        bytes.push_back(static_cast<char>(v));
        return *this;
    }
    IccBytes& u16(uint16_t v) { return u8(v >> 8).u8(v & 0xFF); }
    IccBytes& u32(uint32_t v) { return u16(v >> 16).u16(v & 0xFFFF); }
    IccBytes& text(const std::string& t) {
        bytes += t;
        return *this;
    }
    IccBytes& zeros(size_t n) {
        bytes.append(n, '\0');
        return *this;
    }
    IccBytes& pad() {
        while (bytes.size() % 4) u8(0);
        return *this;
    }
};

// A profile header of colour space and PCS with the given tag table rows (signature, offset,
// size) and data appended after the table.
inline std::string profileWith(const std::string& space, const std::string& pcs,
                               const std::vector<std::tuple<std::string, uint32_t, uint32_t>>& rows,
                               const std::string& data = {}) {
    IccBytes b;
    b.zeros(16).text(space).text(pcs).zeros(12).text("acsp").zeros(128 - 40);
    b.u32(static_cast<uint32_t>(rows.size()));
    for (const auto& [signature, offset, size] : rows) b.text(signature).u32(offset).u32(size);
    return b.bytes + data;
}

}  // namespace vd::test
