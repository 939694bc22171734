// The delegate's file-open and deep-link protocols with the logic, the once-only channel
// registration and its log lines.
#include "runner/app_delegate.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/logging/log_capture.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace vd {
namespace {

EncodableValue texts(std::initializer_list<const char*> items) {
    EncodableList list;
    for (const char* item : items) list.emplace_back(item);
    return list;
}

QUrl file(const char* path) {
    return QUrl::fromLocalFile(QString::fromUtf8(path));
}

class AppDelegateTest : public ::testing::Test {
  protected:
    AppDelegateTest() {
        BinaryMessenger::link(host, logic);
        delegate->registerRunnerChannels();
        // The logic's side of the two protocols records what the host sends it.
        fileOpen.setMethodCallHandler([this](const MethodCall& call, const MethodResult& result) {
            openedLive.push_back(call);
            result.success();
        });
        deepLink.setMethodCallHandler([this](const MethodCall& call, const MethodResult& result) {
            linkedLive.push_back(call);
            result.success();
        });
    }

    MethodResponse getInitialFiles() { return QCoro::waitFor(fileOpen.invoke("getInitialFiles", {})); }
    MethodResponse getInitialLink() { return QCoro::waitFor(deepLink.invoke("getInitialLink", {})); }

    BinaryMessenger host;
    BinaryMessenger logic;
    MethodChannel fileOpen{logic, channels::kFileOpen};
    MethodChannel deepLink{logic, channels::kDeepLink};
    std::vector<MethodCall> openedLive;
    std::vector<MethodCall> linkedLive;
    std::unique_ptr<AppDelegate> delegate = std::make_unique<AppDelegate>(host);
};

TEST_F(AppDelegateTest, BuffersFilesUntilAskedThenDeliversLive) {
    delegate->openUrls({file("/tmp/a.vireldeck"), file("/tmp/b.png")});
    delegate->openUrls({file("/tmp/a.vireldeck")});
    EXPECT_EQ(getInitialFiles(),
              MethodResponse::success(texts({"/tmp/a.vireldeck", "/tmp/b.png", "/tmp/a.vireldeck"})));
    EXPECT_TRUE(openedLive.empty());

    delegate->openUrls({file("/tmp/c.tessaryn")});
    ASSERT_TRUE(QTest::qWaitFor([this] { return !openedLive.empty(); }, 5000));
    EXPECT_EQ(openedLive, (std::vector<MethodCall>{{"onOpenFile", "/tmp/c.tessaryn"}}));
    EXPECT_EQ(getInitialFiles(), MethodResponse::success(EncodableList{}));
}

TEST_F(AppDelegateTest, KeepsABoundedListOfWaitingFilesDroppingTheOldest) {
    LogCapture log;
    const int extra = 3;
    for (int i = 0; i < AppDelegate::kMaxPendingOpenFiles + extra; ++i)
        delegate->openUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/%1.png").arg(i))});
    const MethodResponse answer = getInitialFiles();
    const auto* files = asList(answer.result);
    ASSERT_NE(files, nullptr);
    ASSERT_EQ(files->size(), static_cast<size_t>(AppDelegate::kMaxPendingOpenFiles));
    EXPECT_EQ(asString(files->front()) ? *asString(files->front()) : "", "/tmp/3.png");
    EXPECT_EQ(asString(files->back()) ? *asString(files->back()) : "", "/tmp/258.png");
    EXPECT_TRUE(log.contains("[Tessaryn] too many files waiting to be opened, dropped the oldest: /tmp/0.png"));
    EXPECT_TRUE(log.contains("dropped the oldest: /tmp/2.png"));
}

TEST_F(AppDelegateTest, KeepsOnlyTheLatestLinkUntilAsked) {
    delegate->handleGetUrlEvent(QStringLiteral("vireldeck://first"));
    delegate->handleGetUrlEvent(QStringLiteral("vireldeck://second"));
    EXPECT_EQ(getInitialLink(), MethodResponse::success("vireldeck://second"));
    EXPECT_EQ(getInitialLink(), MethodResponse::success(EncodableValue()));

    delegate->handleGetUrlEvent(QStringLiteral("vireldeck://third"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !linkedLive.empty(); }, 5000));
    EXPECT_EQ(linkedLive, (std::vector<MethodCall>{{"onLink", "vireldeck://third"}}));
}

TEST_F(AppDelegateTest, NonFileUrlsGoTheDeepLinkWay) {
    delegate->openUrls({QUrl(QStringLiteral("https://example.com/a?b=c")), file("/tmp/x.png")});
    EXPECT_EQ(getInitialFiles(), MethodResponse::success(texts({"/tmp/x.png"})));
    EXPECT_EQ(getInitialLink(), MethodResponse::success("https://example.com/a?b=c"));
    delegate->openUrls({});
    EXPECT_TRUE(openedLive.empty());
    EXPECT_TRUE(linkedLive.empty());
}

TEST_F(AppDelegateTest, LogsLinkEventsWithItsTag) {
    LogCapture log;
    delegate->handleGetUrlEvent(std::nullopt);
    delegate->handleGetUrlEvent(QStringLiteral("vireldeck://open"));
    const std::vector<std::string> lines = log.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[Tessaryn] GetURL event with no URL string");
    EXPECT_EQ(lines[1], "[Tessaryn] GetURL event received: vireldeck://open");
    EXPECT_EQ(lines[2].rfind("[Tessaryn] ", 0), 0u);
    EXPECT_EQ(getInitialLink(), MethodResponse::success("vireldeck://open"));
}

TEST_F(AppDelegateTest, CommandLineFilesAndLinksTakeTheirOwnRoads) {
    delegate->handleOpenRequest({QStringLiteral("/home/u/work"),
                                 {QStringLiteral("shots/a.png"), QStringLiteral("vireldeck://open?id=3"), QString(),
                                  QStringLiteral("/tmp/b.png")}});
    EXPECT_EQ(getInitialFiles(), MethodResponse::success(texts({"/home/u/work/shots/a.png", "/tmp/b.png"})));
    EXPECT_EQ(getInitialLink(), MethodResponse::success("vireldeck://open?id=3"));
}

TEST_F(AppDelegateTest, OtherMethodsAreNotImplemented) {
    EXPECT_TRUE(QCoro::waitFor(fileOpen.invoke("GetInitialFiles", {})).isNotImplemented());
    EXPECT_TRUE(QCoro::waitFor(deepLink.invoke("onLink", "x://y")).isNotImplemented());
}

TEST_F(AppDelegateTest, SecondRegistrationRegistersNothing) {
    delegate->openUrls({file("/tmp/kept.png")});
    // Stand-in handler: a second registration that re-registered would replace it.
    MethodChannel(host, channels::kFileOpen).setMethodCallHandler([](const MethodCall&, const MethodResult& result) {
        result.success("stand-in");
    });
    delegate->registerRunnerChannels();
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(getInitialFiles(), MethodResponse::success("stand-in"));
}

TEST_F(AppDelegateTest, AnswersEmptyOnceTheDelegateIsGone) {
    delegate->openUrls({file("/tmp/lost.png")});
    delegate->handleGetUrlEvent(QStringLiteral("vireldeck://lost"));
    delegate.reset();
    EXPECT_EQ(getInitialFiles(), MethodResponse::success(EncodableList{}));
    EXPECT_EQ(getInitialLink(), MethodResponse::success(EncodableValue()));
}

}  // namespace
}  // namespace vd
