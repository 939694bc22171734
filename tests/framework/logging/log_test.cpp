/*
 * Checks how a tag and a text become one log line, and where that line goes: to Qt's message
 * handler at a matching level, and to the LogCapture objects alive at that moment. The handler
 * test swaps in a function that stores messages in a shared vector, so it empties the vector
 * first. Failure texts are checked both as plain strings and as logged lines.
 */
#include "framework/logging/log.h"
#include "framework/logging/log_capture.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <stdexcept>
#include <thread>
#include <vector>

namespace vd {
namespace {

TEST(Log, TagsAreBracketedOrFollowedByAColon) {
    struct Case {
        const char* tag;
        const char* expected;
    };
    // "[half" opens a bracket without closing it, so it counts as a plain tag and gets the colon.
    for (const Case& c :
         {Case{"[showcase]", "[showcase] frame 3 ready"}, Case{"[mcp]", "[mcp] frame 3 ready"},
          Case{"LocalizationService", "LocalizationService: frame 3 ready"}, Case{"[half", "[half: frame 3 ready"}})
        EXPECT_EQ(formatLogLine(c.tag, "frame 3 ready"), c.expected) << c.tag;
}

std::vector<std::pair<QtMsgType, QString>> qtMessages;

void keepQtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    qtMessages.emplace_back(type, text);
}

TEST(Log, LinesGoToQtsMessageHandlerAtTheirLevel) {
    qtMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepQtMessage);
    // The letters ö and ß lie outside ASCII, so a wrong encoding on the way to the handler would
    // change the text.
    logDebug("[showcase]", QStringLiteral("größe %1").arg(3));
    logWarning("ProjectService", "autosave skipped");
    // The old handler goes back before the checks, because a failing ASSERT leaves the test at
    // once.
    qInstallMessageHandler(previous);

    ASSERT_EQ(qtMessages.size(), 2u);
    EXPECT_EQ(qtMessages[0].first, QtDebugMsg);
    EXPECT_EQ(qtMessages[0].second, QStringLiteral("[showcase] größe 3"));
    EXPECT_EQ(qtMessages[1].first, QtWarningMsg);
    EXPECT_EQ(qtMessages[1].second, QStringLiteral("ProjectService: autosave skipped"));
}

TEST(Log, CaptureKeepsLinesFromEveryThreadWhileItLives) {
    logDebug("[mcp]", "before");
    std::vector<std::string> outer;
    {
        LogCapture capture;
        {
            LogCapture inner;
            std::vector<std::thread> threads;
            for (int i = 0; i < 4; ++i)
                threads.emplace_back([i] {
                    for (int j = 0; j < 50; ++j) logDebug("[mcp]", std::to_string(i));
                });
            // Joining first makes the count final and keeps the threads from logging past the life
            // of inner.
            for (auto& thread : threads) thread.join();
            EXPECT_EQ(inner.lines().size(), 200u);
        }
        logDebug("[mcp]", "only outer");
        outer = capture.lines();
        EXPECT_TRUE(capture.contains("only outer"));
    }
    logDebug("[mcp]", "after");
    // Captures nest: the 4 * 50 = 200 lines logged under inner reached the outer capture too, and
    // "only outer" makes 201.
    EXPECT_EQ(outer.size(), 201u);
    EXPECT_EQ(outer.back(), "[mcp] only outer");
}

TEST(Log, FailureTextIsTheFixedMessageAColonAndTheExceptionText) {
    EXPECT_EQ(failureText("Could not save the project", std::runtime_error("disk full")),
              "Could not save the project: disk full");
    EXPECT_EQ(failureText("Autosave failed", std::make_exception_ptr(std::logic_error("no session"))),
              "Autosave failed: no session");
    // An int is no std::exception and has no what() to quote, so a fixed text stands in.
    EXPECT_EQ(failureText("Autosave failed", std::make_exception_ptr(42)), "Autosave failed: unknown error");

    LogCapture capture;
    logFailure("AutosaveService", "Autosave failed", std::runtime_error("disk full"));
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"AutosaveService: Autosave failed: disk full"});
}

}  // namespace
}  // namespace vd
