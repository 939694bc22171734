#include "framework/channels/binary_messenger.h"
#include "framework/channels/channel_names.h"
#include "framework/channels/method_channel.h"
#include "framework/channels/method_result.h"
#include "services/channel_clients/file_open_service.h"
#include "services/channel_clients/font_service.h"
#include "services/channel_clients/keyboard_focus_reporter.h"
#include "services/channel_clients/scroll_direction.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>

namespace vd {
namespace {

class ChannelClientsTest : public ::testing::Test {
  protected:
    void SetUp() override { BinaryMessenger::link(host, logic); }
    void drain() {
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    }
    BinaryMessenger host;
    BinaryMessenger logic;
};

TEST_F(ChannelClientsTest, FileOpenDeliversInitialPathsOnceThenEachNewOne) {
    MethodChannel channel(host, channels::kFileOpen);
    int initialRequests = 0;
    channel.setMethodCallHandler([&](const MethodCall& call, const MethodResult& result) {
        if (call.method != "getInitialFiles") return result.notImplemented();
        ++initialRequests;
        result.success(EncodableList{EncodableValue(""), EncodableValue("/p/Launch.vireldeck"), EncodableValue(7)});
    });
    std::vector<std::string> opened;
    FileOpenService service(logic, [&](const std::string& path) { opened.push_back(path); });
    QCoro::waitFor(service.start());
    QCoro::waitFor(service.start());
    EXPECT_EQ(initialRequests, 1);
    EXPECT_EQ(opened, std::vector<std::string>{"/p/Launch.vireldeck"});

    channel.invokeMethod("onOpenFile", EncodableValue("/p/Second.vireldeck"));
    channel.invokeMethod("onOpenFile", EncodableValue(3));
    drain();
    EXPECT_EQ(opened, (std::vector<std::string>{"/p/Launch.vireldeck", "/p/Second.vireldeck"}));
}

TEST_F(ChannelClientsTest, FontsFallBackWithoutAChannelAndSkipBadFaces) {
    FontService missing(logic);
    EXPECT_EQ(QCoro::waitFor(missing.getAvailableFontFamilies()), FontService::fallbackFamilies());
    EXPECT_EQ(QCoro::waitFor(missing.getAvailableFontFamilies()).size(), 10u);

    MethodChannel channel(host, channels::kFonts);
    int familyRequests = 0;
    channel.setMethodCallHandler([&](const MethodCall& call, const MethodResult& result) {
        if (call.method == "getAvailableFontFamilies") {
            ++familyRequests;
            return result.success(EncodableList{EncodableValue("Inter"), EncodableValue("Noto Sans")});
        }
        EncodableMap good{{"path", "/f/Inter.ttc"},
                          {"faceIndex", 2},
                          {"weight", 700},
                          {"italic", true},
                          {"postScriptName", "Inter-Bold"}};
        EncodableMap bad{{"path", "/f/Inter.ttc"}, {"faceIndex", 0}, {"weight", 400}, {"italic", false}};
        result.success(EncodableList{EncodableValue(bad), EncodableValue("junk"), EncodableValue(good)});
    });
    FontService fonts(logic);
    EXPECT_EQ(QCoro::waitFor(fonts.getAvailableFontFamilies()), (std::vector<std::string>{"Inter", "Noto Sans"}));
    QCoro::waitFor(fonts.getAvailableFontFamilies());
    EXPECT_EQ(familyRequests, 1) << "cached per instance";
    EXPECT_EQ(QCoro::waitFor(fonts.getFontFaceFiles("Inter")),
              (std::vector<NativeFontFace>{{"/f/Inter.ttc", 2, 700, true, "Inter-Bold"}}));
}

TEST_F(ChannelClientsTest, ScrollDirectionKeepsItsValueWhenTheCallFails) {
    ScrollDirection::setNatural(true);
    QCoro::waitFor(ScrollDirection::refresh(logic));
    EXPECT_TRUE(ScrollDirection::natural()) << "no channel: unchanged";
    MethodChannel channel(host, channels::kSystem);
    channel.setMethodCallHandler([](const MethodCall&, const MethodResult& result) { result.success(false); });
    QCoro::waitFor(ScrollDirection::refresh(logic));
    EXPECT_FALSE(ScrollDirection::natural());
}

TEST_F(ChannelClientsTest, FocusIsReportedOncePerChangeOfValue) {
    MethodChannel channel(host, channels::kKeyboard);
    std::vector<MethodCall> sent;
    channel.setMethodCallHandler([&](const MethodCall& call, const MethodResult& result) {
        sent.push_back(call);
        result.success();
    });
    KeyboardFocusReporter::start(logic);
    KeyboardFocusReporter::start(logic);
    KeyboardFocusReporter::sync();
    drain();
    KeyboardFocusReporter::reset();
    EXPECT_EQ(sent, (std::vector<MethodCall>{{"setTextInputFocused", EncodableValue(false)}}));
}

}  // namespace
}  // namespace vd
