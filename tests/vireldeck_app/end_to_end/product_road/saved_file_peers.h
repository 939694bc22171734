// Readers other than ours judge a saved project: Python's zipfile and Info-ZIP's unzip test both
// the outer file and the project archive inside it, so a file only our own reader accepts fails.
#pragma once

#include "support/python_runner.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd::test {

inline void expectPeersReadSavedProject(const QString& path) {
    const std::string verdict = runPython(
        "import io, sys, zipfile\n"
        "outer = zipfile.ZipFile(sys.argv[1])\n"
        "inner = zipfile.ZipFile(io.BytesIO(outer.read('project.tessaryn')))\n"
        "print(outer.testzip(), inner.testzip(), sorted(outer.namelist()))\n",
        {}, {path});
    EXPECT_EQ(verdict, "None None ['project.tessaryn', 'vireldeck.json']\n") << path.toStdString();

    QTemporaryDir scratch;
    const QString inner = scratch.filePath(QStringLiteral("project.tessaryn"));
    QProcess unzip;
    unzip.start(QStringLiteral("sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("unzip -tq \"$1\" && unzip -p \"$1\" project.tessaryn > \"$2\" && "
                                "unzip -tq \"$2\""),
                 QStringLiteral("sh"), path, inner});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    EXPECT_EQ(unzip.exitCode(), 0) << "unzip -t: " << unzip.readAllStandardOutput().toStdString()
                                   << unzip.readAllStandardError().toStdString();
}

}  // namespace vd::test
