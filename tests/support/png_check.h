// pngcheck's verbose report on PNG bytes, as the suites that write stills judge them.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vd::test {

// The report of `pngcheck -v` on the bytes; a file pngcheck refuses fails the calling test.
inline QString pngcheck(const QByteArray& png) {
    QTemporaryDir dir;
    const QString path = dir.filePath("still.png");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();
    QProcess tool;
    tool.start("pngcheck", {"-v", path});
    tool.waitForFinished();
    const QString report = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_EQ(tool.exitCode(), 0) << report.toStdString();
    return report;
}

}  // namespace vd::test
