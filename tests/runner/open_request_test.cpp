// Command-line arguments as open events, and the request a further start forwards.
#include "runner/open_request.h"
#include "runner/open_argument.h"

#include "framework/channels/standard_message_codec.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vd {
namespace {

// Checks how one command-line argument becomes a file path or a link, and how a whole request
// survives being encoded and decoded. Classification depends on the working folder, so that folder
// travels in the request beside the raw arguments. Decoding gives back an equal request or nothing
// at all, which the later tests probe with wrong shapes, a cut message and sizes around the
// limits.
TEST(OpenArgument, TellsFilesFromLinks) {
    QTemporaryDir dir;
    // The name also parses as a link with the scheme "a", so the file is really created for the
    // row that expects a file.
    QFile colonFile(dir.filePath(QStringLiteral("a:b.png")));
    ASSERT_TRUE(colonFile.open(QIODevice::WriteOnly));
    colonFile.close();
    const QString cwd = dir.path();
    using Kind = OpenArgument::Kind;
    // Relative paths are joined to the folder and cleaned: from /tmp/d, "../up/x" gives /tmp/up/x.
    // A file URL loses its escapes (%20 becomes a space), while other links stay as typed.
    const std::vector<std::pair<QString, OpenArgument>> table = {
        {QStringLiteral("shot.png"), {Kind::File, cwd + QStringLiteral("/shot.png")}},
        {QStringLiteral("../up/x.vireldeck"),
         {Kind::File, QDir::cleanPath(cwd + QStringLiteral("/../up/x.vireldeck"))}},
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

    // In turn: no map, no arguments, text in place of the list, and a list with one number in it.
    // That single number refuses the whole request; "a.png" is not kept.
    const std::vector<EncodableValue> wrong = {
        EncodableValue("not a map"),
        EncodableMap{{"cwd", "/"}},
        EncodableMap{{"cwd", "/"}, {"arguments", "a.png"}},
        EncodableMap{{"cwd", "/"}, {"arguments", EncodableList{"a.png", int64_t{3}}}},
    };
    for (const auto& value : wrong)
        EXPECT_EQ(decodeOpenRequest(StandardMessageCodec::encodeMessage(value)), std::nullopt);
    // One byte short must fail too, not pass as a shorter request.
    EXPECT_EQ(decodeOpenRequest(std::span(bytes).first(bytes.size() - 1)), std::nullopt);
}

TEST(OpenRequest, RefusesTooManyOrTooLongArguments) {
    const QString longest(static_cast<qsizetype>(kMaxOpenRequestTextBytes), QLatin1Char('a'));
    const QString tooLong = longest + QLatin1Char('a');
    // Two UTF-8 bytes each: half as many characters reach the limit.
    const QString wideTooLong(static_cast<qsizetype>(kMaxOpenRequestTextBytes / 2 + 1), QChar(0xe9));
    const QStringList most(kMaxOpenRequestArguments, QStringLiteral("a.png"));
    struct Row {
        const char* name;
        OpenRequest request;
        bool taken;
    };
    // The first two rows sit exactly on a limit and pass; the others go just beyond one. The
    // folder is held to the same text limit as an argument, and the overlong argument stands
    // second so that checking the first alone is not enough.
    const std::vector<Row> table = {
        {"longest argument", {QStringLiteral("/"), {longest}}, true},
        {"most arguments", {QStringLiteral("/"), most}, true},
        {"argument too long", {QStringLiteral("/"), {QStringLiteral("a.png"), tooLong}}, false},
        {"too long in UTF-8", {QStringLiteral("/"), {wideTooLong}}, false},
        {"folder too long", {tooLong, {QStringLiteral("a.png")}}, false},
        {"too many arguments", {QStringLiteral("/"), most + QStringList{QStringLiteral("b.png")}}, false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        const std::optional<OpenRequest> decoded = decodeOpenRequest(encodeOpenRequest(row.request));
        EXPECT_EQ(decoded.has_value(), row.taken);
        if (decoded) {
            EXPECT_EQ(*decoded, row.request);
        }
    }
}

}  // namespace
}  // namespace vd
