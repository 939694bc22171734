// ffprobe's view of a video file: its first video stream, with the frames counted by decoding them.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace vd::test {

// The stream's `entries` (ffprobe's comma-separated names, nb_read_frames among them when the
// frames are to be counted); an empty object, and a test failure, when ffprobe cannot read it.
inline QJsonObject probeVideoStream(const QString& path, const QString& entries) {
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                   QStringLiteral("v:0"), QStringLiteral("-count_frames"), QStringLiteral("-show_entries"),
                   QStringLiteral("stream=") + entries, QStringLiteral("-of"), QStringLiteral("json"), path});
    if (!ffprobe.waitForFinished(120000) || ffprobe.exitCode() != 0) {
        ADD_FAILURE() << "ffprobe cannot read " << path.toStdString() << ": "
                      << ffprobe.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput())
        .object()
        .value(QStringLiteral("streams"))
        .toArray()
        .at(0)
        .toObject();
}

}  // namespace vd::test
