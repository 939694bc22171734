#include "python_peer_fixture.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace vd::test {

std::string runPython(const std::string& script, const std::string& input) {
    QProcess python;
    python.start("/usr/bin/python3", {"-c", QString::fromStdString(script)});
    if (!python.waitForStarted(10000)) {
        ADD_FAILURE() << "python3 did not start";
        return {};
    }
    python.write(input.data(), static_cast<qint64>(input.size()));
    python.closeWriteChannel();
    python.waitForFinished(60000);
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "python3 failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    return python.readAllStandardOutput().toStdString();
}

}  // namespace vd::test
