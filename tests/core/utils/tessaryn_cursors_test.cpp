#include "core/utils/tessaryn_cursors.h"

#include "framework/channels/binary_messenger.h"
#include "framework/channels/channel_names.h"
#include "framework/channels/method_channel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vector>

namespace vd {
namespace {

TEST(TessarynCursors, ActivatingCallsTheHostMethodWithoutArguments) {
    BinaryMessenger app;
    BinaryMessenger host;
    BinaryMessenger::link(app, host);
    std::vector<std::string> calls;
    bool argumentsWereNull = true;
    MethodChannel(host, channels::kCursor)
        .setMethodCallHandler([&](const MethodCall& call, const MethodResult& result) {
            calls.push_back(call.method);
            argumentsWereNull = argumentsWereNull && call.arguments.isNull();
            result.success(EncodableValue());
        });

    TessarynCursors::resizeUpLeftDownRight.activate(app);
    TessarynCursors::resizeUpRightDownLeft.activate(app);
    EXPECT_TRUE(calls.empty());  // delivered later, never inside the call
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, (std::vector<std::string>{"setResizeUpLeftDownRight", "setResizeUpRightDownLeft"}));
    EXPECT_TRUE(argumentsWereNull);
    EXPECT_EQ(TessarynCursors::resizeUpLeftDownRight.fallbackShape, Qt::SizeFDiagCursor);
}

}  // namespace
}  // namespace vd
