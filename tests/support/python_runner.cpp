#include "support/python_runner.h"

#include <gtest/gtest.h>
#include <QProcess>

namespace vd::test {
namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kRunTimeoutMs = 60000;

}  // namespace

std::string runPython(const std::string& script, const std::string& input, const QStringList& arguments) {
    QProcess python;
    python.start("/usr/bin/python3", QStringList{"-c", QString::fromStdString(script)} + arguments);
    if (!python.waitForStarted(kStartTimeoutMs)) {
        ADD_FAILURE() << "python3 did not start";
        return {};
    }
    python.write(input.data(), static_cast<qint64>(input.size()));
    python.closeWriteChannel();
    if (!python.waitForFinished(kRunTimeoutMs)) {
        python.kill();
        python.waitForFinished();
        ADD_FAILURE() << "python3 did not finish within " << kRunTimeoutMs / 1000 << " s";
        return {};
    }
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "python3 failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    return python.readAllStandardOutput().toStdString();
}

}  // namespace vd::test
