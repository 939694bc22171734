/*
 * Checks the helpers that touch the desktop and the file system: completing a save path, limiting
 * files to their owner, opening links, revealing a file and the pass-through bookmark store. File
 * modes are read back with the external stat command, so they are verified independently of the
 * code that sets them. The link and reveal tests replace static hooks of ShellService, a URL
 * opener and a messenger, with local objects, and must put them back before those objects go out
 * of scope. Failures are observed through captured log lines.
 */
#include "framework/channels/binary_messenger.h"
#include "framework/channels/channel_names.h"
#include "framework/channels/method_channel.h"
#include "framework/channels/method_result.h"
#include "framework/logging/log_capture.h"
#include "services/shell/bookmark_store.h"
#include "services/shell/owner_only_file.h"
#include "services/shell/posix_chmod.h"
#include "services/shell/save_extension.h"
#include "services/shell/shell_service.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace vd {
namespace {

TEST(EnsureSaveExtension, AppendsTheFirstAllowedExtensionOnlyWhenNoneMatches) {
    struct Case {
        std::string path;
        std::vector<std::string> allowed;
        std::string expected;
    };
    // The match ignores letter case and a leading dot in the allowed entry, so "Shot.Png"
    // satisfies ".PNG". When nothing matches, the first allowed extension is appended and the
    // existing one stays: "Clip.MOV" becomes "Clip.MOV.mp4". A name that is only ".mp4" counts as
    // having no extension, and a dot in a folder name, as in "/a.b/name", is not one either. An
    // empty list leaves the path alone.
    const std::vector<Case> cases = {
        {"/tmp/Clip.MOV", {"mp4"}, "/tmp/Clip.MOV.mp4"},
        {"/tmp/Clip", {"mp4"}, "/tmp/Clip.mp4"},
        {"/tmp/Movie.MP4", {"mp4"}, "/tmp/Movie.MP4"},
        {"archive.tar", {"zip"}, "archive.tar.zip"},
        {"archive.tar", {}, "archive.tar"},
        {"/home/a/.mp4", {"mp4"}, "/home/a/.mp4.mp4"},
        {"C:\\x.dir/v\\Shot.Png", {".PNG", "jpg"}, "C:\\x.dir/v\\Shot.Png"},
        {"/a.b/name", {".Vireldeck"}, "/a.b/name.Vireldeck"},
    };
    for (const auto& c : cases) EXPECT_EQ(ensureSaveExtension(c.path, c.allowed), c.expected) << c.path;
}

TEST(PosixChmod, RestrictsTheFileToItsOwner) {
    QTemporaryDir dir;
    const QString path = dir.filePath("endpoint.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Widens the mode to 644 first, so the 600 expected below must come from posixChmod and not
    // from the process's umask.
    ASSERT_TRUE(
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_TRUE(posixChmod(path.toStdString()));
    QProcess stat;
    stat.start("stat", {"-c", "%a", path});
    ASSERT_TRUE(stat.waitForFinished());
    EXPECT_EQ(stat.readAllStandardOutput().trimmed(), "600");
    // A path that does not exist reports failure through the return value.
    EXPECT_FALSE(posixChmod(dir.filePath("missing").toStdString()));
}

TEST(OwnerOnlyFile, IsCreatedPrivateAndNarrowsAnExistingFile) {
    QTemporaryDir dir;
    // The wait result is not checked here, but if stat fails its output is empty and cannot equal
    // "600".
    auto modeOf = [](const QString& path) {
        QProcess stat;
        stat.start("stat", {"-c", "%a", path});
        stat.waitForFinished();
        return stat.readAllStandardOutput().trimmed();
    };
    const QString fresh = dir.filePath("token.json");
    ASSERT_TRUE(writeOwnerOnlyFile(fresh.toStdString(), R"({"token":"t"})"));
    EXPECT_EQ(modeOf(fresh), "600");
    QFile existing(dir.filePath("old.json"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // The old contents are 28 bytes long; if the write did not truncate, their tail would remain
    // after "new" and the final read would show it.
    existing.write("old contents that are longer");
    existing.close();
    // Sets mode 604, so rewriting has to narrow an existing file, not just create new ones with
    // the right mode.
    ASSERT_TRUE(existing.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    ASSERT_TRUE(writeOwnerOnlyFile(existing.fileName().toStdString(), "new"));
    EXPECT_EQ(modeOf(existing.fileName()), "600");
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "new");
    existing.close();
    // The link points to the file written above, which is writable, so the refusal must be caused
    // by the link itself.
    ASSERT_TRUE(QFile::link(fresh, dir.filePath("link.json")));
    EXPECT_FALSE(writeOwnerOnlyFile(dir.filePath("link.json").toStdString(), "x")) << "links are not followed";
}

TEST(ShellService, OpensOnlyWebAndMailLinks) {
    std::vector<QString> opened;
    // Keeps a copy of the current opener, because the next statement assigns through the returned
    // reference.
    auto saved = ShellService::urlOpener();
    // Records the URL instead of launching anything and reports success, so the failure logged for
    // the file link cannot come from this opener.
    ShellService::urlOpener() = [&](const QUrl& url) {
        opened.push_back(url.toString());
        return true;
    };
    LogCapture log;
    for (const char* text : {"https://example.com/help", "http://example.com", "mailto:help@example.com",
                             "file:///etc/passwd", "smb://host/share", "not a uri", ""})
        ShellService::openUrl(text);
    // The lambda refers to the local vector, so it must not stay installed once this test returns.
    ShellService::urlOpener() = saved;
    EXPECT_EQ(opened,
              (std::vector<QString>{"https://example.com/help", "http://example.com", "mailto:help@example.com"}));
    EXPECT_TRUE(log.contains("could not open file:///etc/passwd"));
    EXPECT_FALSE(log.contains("not a uri")) << "text that is not a URI does nothing";
}

TEST(ShellService, RevealsThroughTheSystemChannelAndLogsItsFailure) {
    // Two linked ends stand in for the two sides of the channel: the handler listens on the host
    // end and the service sends from the logic end.
    BinaryMessenger host;
    BinaryMessenger logic;
    BinaryMessenger::link(host, logic);
    MethodChannel hostChannel(host, channels::kSystem);
    std::vector<MethodCall> calls;
    hostChannel.setMethodCallHandler([&](const MethodCall& call, const MethodResult& result) {
        calls.push_back(call);
        result.error("unavailable", "no file manager");
    });
    // The service is handed a pointer to a local object, which is why it is reset to nullptr right
    // after the call.
    ShellService::setMessenger(&logic);
    LogCapture log;
    // Blocks until the coroutine finishes, so the recorded call and the log line are both in place
    // for the checks. The host's error ends up in the log and is not thrown to the caller.
    QCoro::waitFor(ShellService::revealInFileManager("/tmp/a b.mp4"));
    ShellService::setMessenger(nullptr);
    ASSERT_EQ(calls.size(), 1u);
    // The path travels as a plain argument, with its space neither quoted nor escaped.
    EXPECT_EQ(calls[0], (MethodCall{"revealInFileManager", EncodableMap{{"path", "/tmp/a b.mp4"}}}));
    EXPECT_TRUE(log.contains("revealInFileManager failed - unavailable: no file manager"));
}

// A resolved bookmark is the path itself, and withAccess runs the callable and passes its result,
// 7, back to the caller.
TEST(BookmarkStore, KeepsNothingAndGrantsAccess) {
    EXPECT_TRUE(BookmarkStore::mint("/x"));
    EXPECT_EQ(BookmarkStore::resolve("/x", true), "/x");
    EXPECT_EQ(BookmarkStore::withAccess("/x", [] { return 7; }), 7);
}

}  // namespace
}  // namespace vd
