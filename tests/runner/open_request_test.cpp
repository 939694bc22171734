// Command-line arguments as open events, and the request a further start forwards.
#include "runner/open_argument.h"
#include "runner/open_request.h"

#include "framework/channels/standard_message_codec.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

TEST(OpenArgument, TellsFilesFromLinks) {
    QTemporaryDir dir;
    QFile colonFile(dir.filePath(QStringLiteral("a:b.png")));
    ASSERT_TRUE(colonFile.open(QIODevice::WriteOnly));
    colonFile.close();
    const QString cwd = dir.path();
    using Kind = OpenArgument::Kind;
    const std::vector<std::pair<QString, OpenArgument>> table = {
        {QStringLiteral("shot.png"), {Kind::File, cwd + QStringLiteral("/shot.png")}},
        {QStringLiteral("../up/x.vireldeck"), {Kind::File, QDir::cleanPath(cwd + QStringLiteral("/../up/x.vireldeck"))}},
        {QStringLiteral("/abs/y.tessaryn"), {Kind::File, QStringLiteral("/abs/y.tessaryn")}},
        {QStringLiteral("a:b.png"), {Kind::File, cwd + QStringLiteral("/a:b.png")}},
        {QStringLiteral("file:///tmp/z%20z.png"), {Kind::File, QStringLiteral("/tmp/z z.png")}},
        {QStringLiteral("vireldeck://open?id=1"), {Kind::Link, QStringLiteral("vireldeck://open?id=1")}},
        {QStringLiteral("https://example.com/a?b=c"), {Kind::Link, QStringLiteral("https://example.com/a?b=c")}},
    };
    for (const auto& [argument, expected] : table) {
        SCOPED_TRACE(argument.toStdString());
        EXPECT_EQ(classifyOpenArgument(argument, cwd), expected);
    }
}

TEST(OpenRequest, RoundTripsAndRefusesOtherMessages) {
    const OpenRequest request{QStringLiteral("/home/ü"), {QStringLiteral("a b.png"), QStringLiteral("x://y")}};
    const auto bytes = encodeOpenRequest(request);
    EXPECT_EQ(decodeOpenRequest(bytes), request);

    const std::vector<EncodableValue> wrong = {
        EncodableValue("not a map"),
        EncodableMap{{"cwd", "/"}},
        EncodableMap{{"cwd", "/"}, {"arguments", "a.png"}},
        EncodableMap{{"cwd", "/"}, {"arguments", EncodableList{"a.png", int64_t{3}}}},
    };
    for (const auto& value : wrong) EXPECT_EQ(decodeOpenRequest(StandardMessageCodec::encodeMessage(value)), std::nullopt);
    EXPECT_EQ(decodeOpenRequest(std::span(bytes).first(bytes.size() - 1)), std::nullopt);
}

}  // namespace
}  // namespace vd
