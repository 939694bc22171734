// An animated GIF for the suites that play animated pictures, made by ImageMagick.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vd::test {

// Three frames of frameMs each (a multiple of 10), side x side pixels: red, lime, blue, looping.
// Empty when ImageMagick's convert cannot make it.
inline QByteArray threeColourGif(int frameMs, int side) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anim.gif"));
    QProcess convert;
    convert.start(QStringLiteral("convert"),
                  {QStringLiteral("-delay"), QString::number(frameMs / 10), QStringLiteral("-size"),
                   QStringLiteral("%1x%1").arg(side), QStringLiteral("xc:red"), QStringLiteral("xc:lime"),
                   QStringLiteral("xc:blue"), QStringLiteral("-loop"), QStringLiteral("0"), path});
    if (!convert.waitForFinished(60000) || convert.exitCode() != 0) return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace vd::test
