// The logic's end of the host's channels for tests: calls a method and waits for its answer,
// and makes media with the system's ffmpeg.
#pragma once

#include "framework/channels/binary_messenger.h"
#include "framework/channels/method_response.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace vd::test {

class ServiceClientFixture : public ::testing::Test {
  protected:
    ServiceClientFixture();

    // Calls method on channel from the logic's end and waits (up to timeoutMs) for the answer.
    MethodResponse call(const std::string& channel, const std::string& method, const EncodableValue& arguments = {},
                        int timeoutMs = 30000);

    // A path inside this test's temporary folder.
    std::string tempPath(const QString& name) const;
    // Runs a tool with arguments; fails the test when it does not exit with 0.
    void runTool(const QString& program, const QStringList& arguments);
    // Standard output of a tool run, "" on failure.
    QByteArray toolOutput(const QString& program, const QStringList& arguments);

    BinaryMessenger host;
    BinaryMessenger logic;
    QTemporaryDir temp;
};

EncodableValue args(std::initializer_list<EncodableMap::Entry> entries);

}  // namespace vd::test
