// Files and folders a user or a stranger prepared, met by the real program through its MCP server:
// each row answers its error or succeeds, the files it guards come through byte for byte, and the
// server answers another call right after. The rows share one program where they do not disturb
// each other; each starts from the same saved project.
#include "support/test_paths.h"
#include "support/vireldeck_program.h"
#include "vireldeck_app/end_to_end/untrusted_files/extracted_media_fixture.h"
#include "vireldeck_app/end_to_end/untrusted_files/showcase_files_fixture.h"
#include "vireldeck_app/end_to_end/untrusted_files/squatted_port_fixture.h"
#include "vireldeck_app/end_to_end/untrusted_files/untrusted_files_fixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace vd::test {
namespace {

// A row: what it makes and does, and what the answer it returns must say. To add one, write its
// function (make the fixture in run.folder(), keep() every file that must stay as it was, call
// run.skip() when this machine cannot make the fixture, return the answer to judge) and put a line
// in kRows. A row whose fixture must be in place before the program starts sets `ownProgram`: it
// then gets a fresh program, prepared by that function before it starts.
struct UntrustedRow {
    const char* name;
    std::function<QJsonObject(UntrustedRun&)> run;
    // Text the answer's error holds; null when the call succeeds.
    const char* error = nullptr;
    std::function<void(UntrustedRun&)> ownProgram = nullptr;
};

constexpr uid_t kStranger = 65534;
// A log line the program writes as it answers: the cap only bounds a wait for one that never comes.
constexpr int kLogCapMs = 60000;

QJsonObject saveIntoAFolderThatTakesNoNewFile(UntrustedRun& run) {
    const QString project = run.path(QStringLiteral("Kept.vireldeck"));
    run.expectSucceeded(run.saveTo(project), "the first save");
    run.keep(project);
    run.refuseNewFiles(run.folder());
    return run.saveTo(project);
}

QJsonObject saveOntoAFullFileSystem(UntrustedRun& run) {
    const QString disk = run.smallFileSystem(QStringLiteral("disk"), 16);
    const QString project = disk + QStringLiteral("/Kept.vireldeck");
    run.expectSucceeded(run.saveTo(project), "the first save");
    run.keep(project);
    UntrustedRun::fill(disk);
    return run.saveTo(project);
}

// In a folder that takes no new file too, where a save once wrote into whatever the path named.
QJsonObject saveOntoAPipe(UntrustedRun& run) {
    const QString pipe = run.path(QStringLiteral("Pipe.vireldeck"));
    EXPECT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0666), 0);
    run.refuseNewFiles(run.folder());
    run.traceOpens();
    QElapsedTimer clock;
    clock.start();
    const QJsonObject answer = run.saveTo(pipe);
    EXPECT_LT(clock.elapsed(), 30000) << "the save waited on the pipe";
    EXPECT_FALSE(run.openedFiles().contains(pipe)) << "the save opened the pipe";
    struct stat info {};
    EXPECT_TRUE(::lstat(pipe.toLocal8Bit().constData(), &info) == 0 && S_ISFIFO(info.st_mode));
    return answer;
}

QJsonObject showcaseTimeline(UntrustedRun& run) {
    return run.call(QStringLiteral("get_showcase"))
        .value(QStringLiteral("structuredContent"))
        .toObject()
        .value(QStringLiteral("timeline"))
        .toObject();
}

// The Showcase's settings changed as `change` says, through the agent's tool.
void changeShowcaseSettings(UntrustedRun& run, const std::function<void(QJsonObject&)>& change, const char* what) {
    QJsonObject timeline = showcaseTimeline(run);
    QJsonObject settings = timeline.value(QStringLiteral("settings")).toObject();
    change(settings);
    timeline[QStringLiteral("settings")] = settings;
    run.expectSucceeded(run.call(QStringLiteral("set_showcase_timeline"), {{QStringLiteral("timeline"), timeline}}),
                        what);
}

// The media a save left out, as its answer names them, one a line.
std::string leftOutOf(const QJsonObject& answer) {
    QStringList said;
    for (const QJsonValue& warning :
         answer.value(QStringLiteral("structuredContent")).toObject().value(QStringLiteral("warnings")).toArray())
        said.push_back(warning.toString());
    return said.join(QLatin1Char('\n')).toStdString();
}

// unzip's word on a saved file: its entries when every one tests sound, else nothing.
QStringList soundZipEntries(const QString& file) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), file});
    if (!unzip.waitForFinished(kCallCapMs) || unzip.exitCode() != 0) return {};
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), file});
    if (!unzip.waitForFinished(kCallCapMs) || unzip.exitCode() != 0) return {};
    return QString::fromUtf8(unzip.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A video put on the screen after the last save and then made unreadable: the save succeeds
// without it, names it, and writes a sound file holding no medium.
QJsonObject saveWithoutTheScreenVideo(UntrustedRun& run, const QString& project,
                                      const std::function<void(const QString&)>& spoil) {
    const QString video = run.screenVideo(QStringLiteral("screen.mp4"));
    run.showOnScreen(video);
    spoil(video);
    const QJsonObject answer = run.saveTo(project);
    EXPECT_FALSE(run.unsaved()) << "a save that left a medium out is a save";
    EXPECT_EQ(leftOutOf(answer), "screen.mp4 was not found and is not in the project.") << dump(answer);
    const QStringList entries = soundZipEntries(project);
    EXPECT_FALSE(entries.isEmpty()) << "unzip finds " << project.toStdString() << " unsound";
    EXPECT_TRUE(entries.filter(QStringLiteral("media/")).isEmpty()) << entries.join(' ').toStdString();
    return answer;
}

QJsonObject saveAsAfterTheScreenVideoWentAway(UntrustedRun& run) {
    return saveWithoutTheScreenVideo(run, run.path(QStringLiteral("New.vireldeck")),
                                     [](const QString& video) { QFile::remove(video); });
}

QJsonObject saveAfterTheScreenVideoBecameAPipe(UntrustedRun& run) {
    const QString project = run.path(QStringLiteral("Kept.vireldeck"));
    run.expectSucceeded(run.saveTo(project), "the first save");
    QString pipe;
    const QJsonObject answer = saveWithoutTheScreenVideo(run, project, [&](const QString& video) {
        QFile::remove(video);
        EXPECT_EQ(::mkfifo(video.toLocal8Bit().constData(), 0666), 0);
        pipe = video;
        run.traceOpens();
    });
    EXPECT_FALSE(run.openedFiles().contains(pipe)) << "the save opened the pipe";
    return answer;
}

// Saved with its screen video, the video deleted, another edit, saved over the same file: the file
// keeps the video the earlier save put in it beside the edit, and opens with both.
QJsonObject saveOverAfterTheScreenVideoWentAway(UntrustedRun& run) {
    const QString project = run.path(QStringLiteral("Kept.vireldeck"));
    const QString video = run.screenVideo(QStringLiteral("screen.mp4"));
    QFile file(video);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const QString entry = QStringLiteral("media/") +
                          QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()) +
                          QStringLiteral(".mp4");
    run.showOnScreen(video);
    run.expectSucceeded(run.saveTo(project), "the save with the video");
    QFile::remove(video);
    changeShowcaseSettings(
        run, [](QJsonObject& settings) { settings[QStringLiteral("duration")] = 1500; }, "the edit");
    const QJsonObject answer = run.saveTo(project);
    EXPECT_EQ(leftOutOf(answer), "") << dump(answer);
    EXPECT_TRUE(soundZipEntries(project).contains(entry)) << "unzip finds no sound " << entry.toStdString();

    // Opened again, from another project, it shows the edit and the video.
    run.expectSucceeded(
        run.call(QStringLiteral("open_project"), {{QStringLiteral("path"), run.program().home() + "/reset.vireldeck"}}),
        "opening another project");
    run.expectSucceeded(run.call(QStringLiteral("open_project"), {{QStringLiteral("path"), project}}), "the reopen");
    const QJsonObject reopened = showcaseTimeline(run).value(QStringLiteral("settings")).toObject();
    EXPECT_EQ(reopened.value(QStringLiteral("duration")).toInt(), 1500);
    QFile shown(reopened.value(QStringLiteral("screen")).toObject().value(QStringLiteral("path")).toString());
    EXPECT_TRUE(shown.open(QIODevice::ReadOnly) && shown.readAll() == bytes) << shown.fileName().toStdString();
    return answer;
}

// The media entries of a saved file whose bytes do not hash to the name they are stored under.
std::string mediaNotNamedByTheirBytes(const QString& file) {
    std::string wrong;
    for (const QString& entry : soundZipEntries(file).filter(QStringLiteral("media/"))) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, entry});
        if (!unzip.waitForFinished(kCallCapMs)) return "unzip gave no answer";
        const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(unzip.readAllStandardOutput(), QCryptographicHash::Sha1).toHex());
        if (QFileInfo(entry).completeBaseName() != digest) wrong += entry.toStdString() + " ";
    }
    return wrong;
}

// The program's data folder (XDG_DATA_HOME as the program helper sets it, then the organisation and
// application names).
QString dataFolderOf(VireldeckProgram& program) {
    return program.home() + QStringLiteral("/.local/share/Vireldeck/Vireldeck");
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString mediaEntryOf(const QByteArray& bytes) {
    return QStringLiteral("media/") +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()) +
           QStringLiteral(".mp4");
}

// The screen video the project at path shows once opened (from another project first), as bytes.
QByteArray screenVideoOnReopen(UntrustedRun& run, const QString& project) {
    run.expectSucceeded(
        run.call(QStringLiteral("open_project"), {{QStringLiteral("path"), run.program().home() + "/reset.vireldeck"}}),
        "opening another project");
    run.expectSucceeded(run.call(QStringLiteral("open_project"), {{QStringLiteral("path"), project}}), "the reopen");
    const QJsonObject settings = showcaseTimeline(run).value(QStringLiteral("settings")).toObject();
    return contentsOf(settings.value(QStringLiteral("screen")).toObject().value(QStringLiteral("path")).toString());
}

// Saved with its screen video, which then went, and the program's own copy of it (where it
// extracts the media of project files) spoiled in place: the save over the file takes the video
// from the file it replaces once more, checked, and the spoiled copy goes out of the way.
QJsonObject saveOverWhenTheExtractedCopyIsDamaged(UntrustedRun& run) {
    const QString project = run.path(QStringLiteral("Kept.vireldeck"));
    const QString video = run.screenVideo(QStringLiteral("my clip.mp4"));
    const QByteArray bytes = contentsOf(video);
    const QString entry = mediaEntryOf(bytes);
    run.showOnScreen(video);
    run.expectSucceeded(run.saveTo(project), "the save with the video");
    QFile::remove(video);
    changeShowcaseSettings(
        run, [](QJsonObject& settings) { settings[QStringLiteral("duration")] = 1500; }, "the edit");
    const QString folder =
        dataFolderOf(run.program()) + QStringLiteral("/vireldeck/media/") + QFileInfo(entry).completeBaseName();
    QDir().mkpath(folder);
    // What this row put there carries no mark of the program's, so no sweep takes it: it goes with
    // the row, and the folder is as other rows of the same video expect it.
    run.atEnd([folder] {
        for (const QString& aside : QDir(folder).entryList({QStringLiteral("*.damaged-*")}, QDir::Files))
            QFile::remove(folder + QLatin1Char('/') + aside);
    });
    QFile copy(folder + QStringLiteral("/my clip.mp4"));
    // Over whatever stands there, without making it shorter: the copy keeps the video's size.
    EXPECT_TRUE(copy.open(QIODevice::ReadWrite) && copy.write(QByteArray(bytes.size(), 'x')) == bytes.size());
    copy.close();
    const QJsonObject answer = run.saveTo(project);
    EXPECT_EQ(leftOutOf(answer), "") << dump(answer);
    EXPECT_TRUE(soundZipEntries(project).contains(entry)) << "unzip finds no sound " << entry.toStdString();
    EXPECT_EQ(mediaNotNamedByTheirBytes(project), "");
    EXPECT_TRUE(
        run.program().waitForLog("does not match its content - set aside as " + copy.fileName().toUtf8(), kLogCapMs));
    EXPECT_TRUE(screenVideoOnReopen(run, project) == bytes) << "the reopened project shows another video";
    return answer;
}

// Saved with its screen video, which then went: Save As to a new name keeps the video, which the
// project's own file holds.
QJsonObject saveAsAfterASavedScreenVideoWentAway(UntrustedRun& run) {
    const QString project = run.path(QStringLiteral("Kept.vireldeck"));
    const QString renamed = run.path(QStringLiteral("Renamed.vireldeck"));
    const QString video = run.screenVideo(QStringLiteral("screen.mp4"));
    const QByteArray bytes = contentsOf(video);
    run.showOnScreen(video);
    run.expectSucceeded(run.saveTo(project), "the save with the video");
    run.keep(project);
    QFile::remove(video);
    changeShowcaseSettings(
        run, [](QJsonObject& settings) { settings[QStringLiteral("duration")] = 1500; }, "the edit");
    const QJsonObject answer = run.saveTo(renamed);
    EXPECT_EQ(leftOutOf(answer), "") << dump(answer);
    EXPECT_TRUE(soundZipEntries(renamed).contains(mediaEntryOf(bytes))) << "unzip finds no sound video in it";
    EXPECT_EQ(mediaNotNamedByTheirBytes(renamed), "");
    EXPECT_TRUE(screenVideoOnReopen(run, renamed) == bytes) << "the reopened project shows another video";
    return answer;
}

// The recent list kept in a dotfiles folder and linked into the data folder, as configuration
// managers keep it: an open and a save keep the link, and the file it names holds the new list.
QJsonObject saveWithTheRecentListLinkedIntoADotfilesFolder(UntrustedRun& run) {
    const QString recents = dataFolderOf(run.program()) + QStringLiteral("/vireldeck/recents.json");
    const QString dotfiles = run.path(QStringLiteral("dotfiles/vireldeck"));
    const QString kept = dotfiles + QStringLiteral("/recents.json");
    QDir().mkpath(dotfiles);
    EXPECT_TRUE(QFile::rename(recents, kept));
    EXPECT_TRUE(QFile::link(QDir(QFileInfo(recents).path()).relativeFilePath(kept), recents));
    run.atEnd([recents, kept] {
        QFile::remove(recents);
        QFile::copy(kept, recents);
    });
    const QString project = run.path(QStringLiteral("Listed.vireldeck"));
    run.expectSucceeded(run.saveTo(project), "the save");
    const QJsonObject answer =
        run.call(QStringLiteral("open_project"), {{QStringLiteral("path"), run.program().home() + "/reset.vireldeck"}});
    // The list is written a moment after the answers.
    const auto listed = [&] {
        const QJsonArray paths =
            QJsonDocument::fromJson(contentsOf(kept)).object().value(QStringLiteral("paths")).toArray();
        return paths.size() >= 2 && paths.at(0).toString() == run.program().home() + "/reset.vireldeck" &&
               paths.at(1).toString() == project;
    };
    EXPECT_TRUE(QTest::qWaitFor(listed, kLogCapMs)) << contentsOf(kept).toStdString();
    EXPECT_TRUE(QFileInfo(recents).isSymLink()) << "the link became a file";
    EXPECT_EQ(QDir(dotfiles).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("recents.json")});
    return answer;
}

constexpr int kRewriteAttempts = 20;

// Another program writes into the screen video all the while the project saves.
QJsonObject saveWhileTheScreenVideoIsRewritten(UntrustedRun& run) {
    const QString project = run.path(QStringLiteral("Kept.vireldeck"));
    const QString video = run.screenVideo(QStringLiteral("screen.mp4"));
    run.showOnScreen(video);
    run.expectSucceeded(run.saveTo(project), "the first save");
    run.keep(project);
    const int fd = ::open(video.toLocal8Bit().constData(), O_WRONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    const off_t middle = static_cast<off_t>(QFileInfo(video).size() / 2);
    std::atomic<bool> saving{true};
    std::thread writer([&] {
        for (std::uint64_t count = 0; saving; ++count) {
            static_cast<void>(::pwrite(fd, &count, sizeof count, middle));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    // On a busy machine the writer may not run between the save's two reads of the video: a save
    // that saw no change must have stored the bytes its entry is named after, and is tried again.
    QJsonObject answer;
    for (int attempt = 0; attempt < kRewriteAttempts; ++attempt) {
        answer = run.saveTo(project);
        if (isError(answer)) break;
        EXPECT_EQ(mediaNotNamedByTheirBytes(project), "") << "a save that saw no change stored other bytes";
        run.keep(project);
    }
    saving = false;
    writer.join();
    ::close(fd);
    return answer;
}

// Files of the user's beside the project, named as temporary files of this and earlier builds.
QJsonObject saveBesideFilesNamedLikeTemporaries(UntrustedRun& run) {
    for (const char* name :
         {".notes.tmp-0123456789abcdef", ".vd-0123456789abcdef.tmp", ".vireldeck-0123456789abcdef.tmp"}) {
        QFile file(run.path(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("the user's own") > 0);
        file.close();
        run.keep(file.fileName());
    }
    return run.saveTo(run.path(QStringLiteral("Beside.vireldeck")));
}

// The machine's shared temporary folder, where another user planted the project's name as a link
// to a file of the user's.
QJsonObject saveThroughAStrangersLinkInASharedFolder(UntrustedRun& run) {
    if (::geteuid() != 0) run.skip("a link of another user's takes root to make");
    const QString victim = run.path(QStringLiteral("Victim.vireldeck"));
    run.expectSucceeded(run.saveTo(victim), "the victim's save");
    run.keep(victim);
    const QString shared = run.path(QStringLiteral("shared"));
    QDir().mkpath(shared);
    EXPECT_EQ(::chmod(shared.toLocal8Bit().constData(), 01777), 0);
    const QString link = shared + QStringLiteral("/Planted.vireldeck");
    EXPECT_TRUE(QFile::link(victim, link));
    EXPECT_EQ(::lchown(link.toLocal8Bit().constData(), kStranger, kStranger), 0);
    const QJsonObject answer = run.saveTo(link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    return answer;
}

// A stranger took the port of a run of the program that was killed, whose endpoint file still
// names it: the agent's bridge sends it neither the token nor the request and says so, and once the
// program has written its file again the same bridge reaches it.
QJsonObject callThroughTheBridgeWhileAStrangerHoldsThePort(UntrustedRun& run) {
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty()) run.skip("the bridge runs under node, which is not installed");
    PortSquatter squatter;
    EXPECT_TRUE(squatter.listen());
    EXPECT_TRUE(writeEndpointOfAnEndedRun(run.folder(), squatter.port()));
    AgentBridge bridge;
    EXPECT_TRUE(
        bridge.start(node, run.program().home() + "/.vireldeck/bridge/tessaryn_stdio_bridge.mjs", run.folder()));
    const QJsonObject refused = bridge.callTool(QStringLiteral("get_project"), kCallCapMs);
    EXPECT_FALSE(squatter.seen().toLower().contains("authorization")) << squatter.seen().toStdString();
    EXPECT_FALSE(squatter.seen().contains("get_project")) << squatter.seen().toStdString();
    const QString endpoint = run.folder() + "/.vireldeck/mcp.json";
    QFile::remove(endpoint);
    EXPECT_TRUE(QFile::copy(run.program().home() + "/.vireldeck/mcp.json", endpoint));
    run.expectSucceeded(bridge.callTool(QStringLiteral("get_project"), kCallCapMs), "the call to the program back");
    return refused;
}

// A still rendered with the Showcase's settings changed as `change` says, every file the program
// opens meanwhile traced: the render's answer, and in `renderMs` the render's own time (attaching
// the trace takes long on a busy machine). None of `unopened` may be among the files opened.
QJsonObject renderTracing(UntrustedRun& run, const std::function<void(QJsonObject&)>& change,
                          const QStringList& unopened, qint64* renderMs = nullptr) {
    changeShowcaseSettings(run, change, "setting the screen");
    run.traceOpens();
    QElapsedTimer clock;
    clock.start();
    const QJsonObject answer =
        run.call(QStringLiteral("render_appicon_showcase"), {{QStringLiteral("format"), QStringLiteral("png")}});
    if (renderMs) *renderMs = clock.elapsed();
    const QStringList opened = run.openedFiles();
    for (const QString& file : unopened)
        EXPECT_FALSE(opened.contains(file)) << "the program opened " << file.toStdString();
    return answer;
}

QJsonObject screenVideoAt(const QString& path) {
    return {{QStringLiteral("mode"), QStringLiteral("video")}, {QStringLiteral("path"), path}};
}

// A screen video named like a movie that lists another of the user's videos, which a demuxer
// following it would show on the screen.
QJsonObject showAListOfOtherFilesAsTheScreenVideo(UntrustedRun& run, const QString& name, const QByteArray& list) {
    const QString secret = run.screenVideo(QStringLiteral("secret.mp4"));
    QFile file(run.path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(list) == list.size());
    file.close();
    const QJsonObject answer = renderTracing(
        run, [&](QJsonObject& settings) { settings[QStringLiteral("screen")] = screenVideoAt(file.fileName()); },
        {secret});
    // The screen shows the home screen instead, and the log says why.
    EXPECT_TRUE(run.program().waitForLog(
        file.fileName().toUtf8() + " failed: Video reader setup failed: not an MP4 or QuickTime movie.", kLogCapMs));
    return answer;
}

QJsonObject showAPlaylistAsTheScreenVideo(UntrustedRun& run) {
    return showAListOfOtherFilesAsTheScreenVideo(
        run, QStringLiteral("playlist.mp4"),
        "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\nsecret.mp4\n#EXT-X-ENDLIST\n");
}

QJsonObject showAManifestAsTheScreenVideo(UntrustedRun& run) {
    return showAListOfOtherFilesAsTheScreenVideo(
        run, QStringLiteral("manifest.mp4"),
        "<?xml version=\"1.0\"?><MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" type=\"static\" "
        "mediaPresentationDuration=\"PT1S\" minBufferTime=\"PT1S\" "
        "profiles=\"urn:mpeg:dash:profile:isoff-on-demand:2011\">"
        "<Period><AdaptationSet mimeType=\"video/mp4\"><Representation id=\"1\" bandwidth=\"1000\" width=\"180\" "
        "height=\"320\"><BaseURL>secret.mp4</BaseURL><SegmentBase/></Representation></AdaptationSet></Period></MPD>");
}

// Nothing ever writes to the pipe: a reader that opened it would hold the decoder, and every call
// after it, until the render's wait ran out.
QJsonObject showAPipeAsTheScreenVideo(UntrustedRun& run) {
    const QString pipe = run.path(QStringLiteral("screen.mp4"));
    EXPECT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0666), 0);
    qint64 renderMs = 0;
    const QJsonObject answer = renderTracing(
        run, [&](QJsonObject& settings) { settings[QStringLiteral("screen")] = screenVideoAt(pipe); }, {pipe},
        &renderMs);
    EXPECT_LT(renderMs, 30000) << "the render waited on the pipe";
    EXPECT_TRUE(run.program().waitForLog("Video reader setup failed: not a regular file: " + pipe.toUtf8(), kLogCapMs));
    return answer;
}

// An SVG that draws a picture of the user's by its path, as the screen picture, the icon picture
// and the backdrop photo.
QJsonObject showAnSvgThatNamesAnotherFile(UntrustedRun& run) {
    const QString secret = run.path(QStringLiteral("secret.png"));
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    EXPECT_TRUE(red.save(secret));
    const QString svg = run.path(QStringLiteral("picture.svg"));
    QFile file(svg);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"256\" "
        "height=\"256\"><rect width=\"256\" height=\"256\" fill=\"#2060c0\"/><image width=\"256\" "
        "height=\"256\" xlink:href=\"" +
        secret.toUtf8() + "\"/></svg>");
    file.close();
    const QJsonObject answer = renderTracing(run,
                                             [&](QJsonObject& settings) {
                                                 settings[QStringLiteral("screen")] =
                                                     QJsonObject{{QStringLiteral("mode"), QStringLiteral("picture")},
                                                                 {QStringLiteral("path"), svg}};
                                                 settings[QStringLiteral("iconImage")] = svg;
                                                 settings[QStringLiteral("backdropImage")] = svg;
                                             },
                                             {secret});
    EXPECT_TRUE(run.program().waitForLog("an SVG is drawn without what it names outside itself", kLogCapMs));
    return answer;
}

const UntrustedRow kRows[] = {
    {"SaveIntoAFolderThatTakesNoNewFile", saveIntoAFolderThatTakesNoNewFile, "its folder takes no new file"},
    {"SaveOntoAFullFileSystem", saveOntoAFullFileSystem, "No space left on device"},
    {"SaveOntoAPipe", saveOntoAPipe, "not a regular file"},
    {"SaveAsAfterTheScreenVideoWentAway", saveAsAfterTheScreenVideoWentAway},
    {"SaveOverAfterTheScreenVideoWentAway", saveOverAfterTheScreenVideoWentAway},
    {"SaveOverWhenTheExtractedCopyIsDamaged", saveOverWhenTheExtractedCopyIsDamaged},
    {"SaveAsAfterASavedScreenVideoWentAway", saveAsAfterASavedScreenVideoWentAway},
    {"SaveAfterTheScreenVideoBecameAPipe", saveAfterTheScreenVideoBecameAPipe},
    {"SaveWhileTheScreenVideoIsRewritten", saveWhileTheScreenVideoIsRewritten, "changed while it was being saved"},
    {"SaveBesideFilesNamedLikeTemporaries", saveBesideFilesNamedLikeTemporaries},
    {"SaveWithTheRecentListLinkedIntoADotfilesFolder", saveWithTheRecentListLinkedIntoADotfilesFolder},
    {"SaveThroughAStrangersLinkInASharedFolder", saveThroughAStrangersLinkInASharedFolder,
     "another user made this link"},
    {"CallThroughTheBridgeWhileAStrangerHoldsThePort", callThroughTheBridgeWhileAStrangerHoldsThePort,
     "Something other than Vireldeck is listening at 127.0.0.1:"},
    {"ShowAPlaylistAsTheScreenVideo", showAPlaylistAsTheScreenVideo},
    {"ShowAManifestAsTheScreenVideo", showAManifestAsTheScreenVideo},
    {"ShowAPipeAsTheScreenVideo", showAPipeAsTheScreenVideo},
    {"ShowAnSvgThatNamesAnotherFile", showAnSvgThatNamesAnotherFile},
    {"RenderAScreenPictureWrittenAgainInPlace", renderAScreenPictureWrittenAgainInPlace},
    {"RenderABackdropPhotoWrittenAgainInPlace", renderABackdropPhotoWrittenAgainInPlace},
    {"StartWithTheShowcaseFolderReadOnly", renderReadOnlyShowcaseFolder, nullptr, makeTheShowcaseFolderReadOnly},
    {"StartWithTheShowcaseFolderOnAFullDisk", renderFullShowcaseFolderDisk, nullptr, fillTheShowcaseFolderDisk},
    {"StartWithAFileWhereTheModelsFolderGoes", renderModelsFolderAFile, nullptr, putAFileWhereTheModelsFolderGoes},
    {"SwitchToADeviceWhoseKeptCopyLinksToAUsersModel", switchToADeviceWhoseKeptCopyLinksToAUsersModel},
    {"OpenAProjectThatUnpacksPastTheCap", openAProjectThatUnpacksPastTheCap, "more than the 2147483648 bytes"},
    {"OpenWhenTheMediaDiskIsFull", openWhenTheMediaDiskIsFull, "not enough free space on the disk"},
    {"OpenWhenTheMediaDiskHasNoFileLeft", openWhenTheMediaDiskHasNoFileLeft, "No space left on device"},
    {"OpenAndCloseProjectsWithMedia", openAndCloseProjectsWithMedia},
};

// The program the rows share, its project reset to one saved state before each row.
class SharedProgram {
  public:
    bool start() {
        program.start();
        if (!program.waitForEndpoint(kProgramStartCapMs)) return false;
        // The Showcase's timeline comes a moment after the endpoint.
        return QTest::qWaitFor(
            [&] {
                timeline = program.callTool(QStringLiteral("get_showcase"), {}, kCallCapMs)
                               .value(QStringLiteral("structuredContent"))
                               .toObject()
                               .value(QStringLiteral("timeline"))
                               .toObject();
                return !timeline.isEmpty();
            },
            kProgramStartCapMs);
    }
    // The Showcase as it was at the start, saved, so no row inherits another's screen or edits.
    bool reset() {
        const QJsonObject written = program.callTool(QStringLiteral("set_showcase_timeline"),
                                                     {{QStringLiteral("timeline"), timeline}}, kCallCapMs);
        const QJsonObject saved =
            program.callTool(QStringLiteral("save_project"),
                             {{QStringLiteral("path"), program.home() + "/reset.vireldeck"}}, kCallCapMs);
        return !isError(written) && !saved.isEmpty() && !isError(saved);
    }

    VireldeckProgram program{buildPath(VD_VIRELDECK_BINARY)};
    QJsonObject timeline;
};

// Only the rows named in VD_UNTRUSTED_ROWS (comma-separated) when it is set.
bool chosen(const UntrustedRow& row) {
    const QString names = qEnvironmentVariable("VD_UNTRUSTED_ROWS");
    return names.isEmpty() || names.split(QLatin1Char(',')).contains(QString::fromLatin1(row.name));
}

void judge(const UntrustedRow& row, UntrustedRun& run, const QJsonObject& answer, double seconds) {
    ASSERT_FALSE(answer.isEmpty()) << "no answer within " << kCallCapMs << " ms";
    if (row.error) {
        EXPECT_TRUE(isError(answer)) << dump(answer);
        EXPECT_TRUE(answerText(answer).contains(QString::fromUtf8(row.error))) << dump(answer);
    } else {
        EXPECT_FALSE(isError(answer)) << dump(answer);
    }
    EXPECT_EQ(run.changedKept(), "");
    // No row holds the server: another call is answered at once.
    EXPECT_FALSE(run.call(QStringLiteral("get_project"), {}, 30000).isEmpty()) << "the server no longer answers";
    std::printf("%s: answered in %.1f s: %s\n", row.name, seconds, answerText(answer).left(300).toLocal8Bit().data());
}

TEST(UntrustedFiles, EachRowAnswersItsErrorOrSucceedsAndWhatItGuardsStaysAsItWas) {
    if (const std::optional<QString> why = VireldeckProgram::cannotStart()) GTEST_SKIP() << why->toStdString();
    ASSERT_TRUE(QFile::exists(buildPath(VD_VIRELDECK_BINARY)));
    SharedProgram shared;
    ASSERT_TRUE(shared.start()) << shared.program.log().toStdString();
    int skipped = 0;
    for (const UntrustedRow& row : kRows) {
        if (!chosen(row)) continue;
        SCOPED_TRACE(row.name);
        std::unique_ptr<SharedProgram> own;
        if (row.ownProgram) own = std::make_unique<SharedProgram>();
        SharedProgram& host = own ? *own : shared;
        const QString folder = host.program.home() + QStringLiteral("/rows/") + QString::fromLatin1(row.name);
        try {
            UntrustedRun run(host.program, folder);
            if (own) {
                row.ownProgram(run);
                ASSERT_TRUE(own->start()) << own->program.log().toStdString();
            }
            ASSERT_TRUE(host.reset()) << host.program.log().right(4000).toStdString();
            QElapsedTimer clock;
            clock.start();
            const QJsonObject answer = row.run(run);
            judge(row, run, answer, double(clock.elapsed()) / 1000);
        } catch (const UntrustedRowSkipped& skip) {
            ++skipped;
            std::printf("%s: skipped - %s\n", row.name, skip.why.c_str());
        }
        if (HasFailure()) std::printf("%s\n", host.program.log().right(3000).toStdString().c_str());
    }
    std::printf("%d rows skipped on this machine\n", skipped);
}

}  // namespace
}  // namespace vd::test
