// Real font files of the test machine and small edits of their bytes.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace vd::test {

inline const QString kDejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
inline const QString kNotoCjk = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");

inline std::string fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

inline uint32_t bigEndian32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
}

// The single font's bytes with the OS/2 fsType set to value.
inline std::string withFsType(std::string bytes, uint16_t value) {
    const uint32_t tables = uint32_t(uint8_t(bytes[4])) << 8 | uint8_t(bytes[5]);
    for (uint32_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * i;
        if (bytes.compare(record, 4, "OS/2") != 0) continue;
        const size_t at = bigEndian32(bytes, record + 8) + 8;
        bytes[at] = char(value >> 8);
        bytes[at + 1] = char(value & 0xFF);
    }
    return bytes;
}

// A tool's standard output, or empty when it fails to run.
inline QString toolOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace vd::test
