#include "service_client_fixture.h"

#include "framework/channels/method_channel.h"

#include <QProcess>
#include <QTest>

#include <memory>

namespace vd::test {

ServiceClientFixture::ServiceClientFixture() {
    BinaryMessenger::link(host, logic);
}

MethodResponse ServiceClientFixture::call(const std::string& channel, const std::string& method,
                                          const EncodableValue& arguments, int timeoutMs) {
    auto response = std::make_shared<std::optional<MethodResponse>>();
    MethodChannel(logic, channel).invokeMethod(method, arguments, [response](MethodResponse answer) {
        *response = std::move(answer);
    });
    if (!QTest::qWaitFor([&] { return response->has_value(); }, timeoutMs)) {
        ADD_FAILURE() << "no answer to " << channel << " " << method;
        return MethodResponse::error("TIMEOUT", "no answer");
    }
    return std::move(**response);
}

std::string ServiceClientFixture::tempPath(const QString& name) const {
    return temp.filePath(name).toStdString();
}

void ServiceClientFixture::runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ASSERT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    ASSERT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAll().toStdString();
}

QByteArray ServiceClientFixture::toolOutput(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

EncodableValue args(std::initializer_list<EncodableMap::Entry> entries) {
    return EncodableMap(entries);
}

}  // namespace vd::test
