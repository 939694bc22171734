#include "vireldeck_app/end_to_end/untrusted_files/extracted_media_fixture.h"

#include "support/python_runner.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vd::test {
namespace {

// Where the program extracts media: its data folder (XDG_DATA_HOME as the program helper sets it,
// then the organisation and application names), "vireldeck/media".
QString mediaFolderOf(VireldeckProgram& program) {
    return program.home() + QStringLiteral("/.local/share/Vireldeck/Vireldeck/vireldeck/media");
}

QJsonObject openProject(UntrustedRun& run, const QString& project) {
    return run.call(QStringLiteral("open_project"), {{QStringLiteral("path"), project}});
}

QString screenPath(UntrustedRun& run) {
    return run.call(QStringLiteral("get_showcase"))
        .value(QStringLiteral("structuredContent"))
        .toObject()
        .value(QStringLiteral("timeline"))
        .toObject()
        .value(QStringLiteral("settings"))
        .toObject()
        .value(QStringLiteral("screen"))
        .toObject()
        .value(QStringLiteral("path"))
        .toString();
}

// A project whose screen shows a video of the row's, saved in the row's folder; the program then
// has another file open, so opening this one reads it.
QString projectWithAScreenVideo(UntrustedRun& run) {
    run.showOnScreen(run.screenVideo(QStringLiteral("screen.mp4")));
    const QString project = run.path(QStringLiteral("Media.vireldeck"));
    run.expectSucceeded(run.saveTo(project), "the save with the screen video");
    run.expectSucceeded(run.saveTo(run.path(QStringLiteral("Other.vireldeck"))), "the save under another name");
    run.keep(project);
    return project;
}

// A tmpfs mounted over the program's media folder until the row ends.
QString diskUnderTheMediaFolder(UntrustedRun& run, const QByteArray& options) {
    if (!ownMountNamespace()) run.skip("the suite has no mount namespace of its own (it takes one as root)");
    const QString folder = mediaFolderOf(run.program());
    QDir().mkpath(folder);
    if (::mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, options.constData()) != 0)
        run.skip(std::string("a tmpfs could not be mounted: ") + std::strerror(errno));
    run.atEnd([folder] { ::umount2(folder.toLocal8Bit().constData(), MNT_DETACH); });
    return folder;
}

QStringList filesUnder(const QString& folder) {
    QStringList files;
    QDirIterator found(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (found.hasNext()) files.append(found.next());
    files.sort();
    return files;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << path.toStdString();
}

}  // namespace

// Five media of a byte each, whose directory says each unpacks to 500 MiB.
QJsonObject openAProjectThatUnpacksPastTheCap(UntrustedRun& run) {
    const QString project = run.path(QStringLiteral("Unpacks.vireldeck"));
    runPython(R"(
import hashlib, struct, sys, zipfile
path = sys.argv[1]
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("vireldeck.json", '{"format":"vireldeck","version":1}')
    z.writestr("project.tessaryn", "P")
    for i in range(5):
        z.writestr("media/" + hashlib.sha1(b"%d" % i).hexdigest() + ".mp4", b"x")
    infos = z.infolist()
data = bytearray(open(path, "rb").read())
at = struct.unpack_from("<I", data, data.rfind(b"PK\x05\x06") + 16)[0]
for info in infos:
    if info.filename.startswith("media/"):
        struct.pack_into("<I", data, info.header_offset + 22, 500 << 20)
        struct.pack_into("<I", data, at + 24, 500 << 20)
    at += 46 + sum(struct.unpack_from("<HHH", data, at + 28))
open(path, "wb").write(data)
)",
              {}, {project});
    run.keep(project);
    const QString media = mediaFolderOf(run.program());
    const QStringList before = filesUnder(media);
    const QJsonObject answer = openProject(run, project);
    EXPECT_EQ(filesUnder(media), before) << "the refused project wrote into the media folder";
    return answer;
}

QJsonObject openWhenTheMediaDiskIsFull(UntrustedRun& run) {
    const QString project = projectWithAScreenVideo(run);
    UntrustedRun::fill(diskUnderTheMediaFolder(run, "size=48m,mode=0755"));
    return openProject(run, project);
}

// Room for the bytes, none for another file: the disk runs out while the media are written.
QJsonObject openWhenTheMediaDiskHasNoFileLeft(UntrustedRun& run) {
    const QString project = projectWithAScreenVideo(run);
    const QString disk = diskUnderTheMediaFolder(run, "size=48m,nr_inodes=64,mode=0755");
    for (int i = 0; i < 1000; ++i) {
        const int fd = ::open((disk + QStringLiteral("/taken-%1").arg(i)).toLocal8Bit().constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) break;
        ::close(fd);
    }
    return openProject(run, project);
}

// Opened, then closed by opening another project and by a new one: each time its media leave the
// folder, while the user's own files there, one named as a medium is, stay.
QJsonObject openAndCloseProjectsWithMedia(UntrustedRun& run) {
    const QString media = mediaFolderOf(run.program());
    QDir().mkpath(media);
    for (const QString& own : {QStringLiteral("notes.txt"), QString(40, QLatin1Char('d')) + QStringLiteral(".mp4")}) {
        writeFile(media + QLatin1Char('/') + own, "the user's own");
        run.keep(media + QLatin1Char('/') + own);
    }
    const QString project = projectWithAScreenVideo(run);
    run.expectSucceeded(openProject(run, project), "opening the project with its video");
    const QString extracted = screenPath(run);
    EXPECT_TRUE(extracted.startsWith(media + QLatin1Char('/')) && QFile::exists(extracted)) << extracted.toStdString();
    const auto gone = [&] { return !QFileInfo::exists(extracted) && !QDir(QFileInfo(extracted).path()).exists(); };

    run.expectSucceeded(openProject(run, run.program().home() + QStringLiteral("/reset.vireldeck")),
                        "opening a project without media");
    EXPECT_TRUE(QTest::qWaitFor(gone, kCallCapMs)) << "the closed project's video stayed in the media folder";
    run.expectSucceeded(openProject(run, project), "opening the project again");
    EXPECT_TRUE(QFile::exists(extracted));
    const QJsonObject answer = run.call(QStringLiteral("new_project"));
    EXPECT_TRUE(QTest::qWaitFor(gone, kCallCapMs)) << "the video stayed after a new project";
    return answer;
}

}  // namespace vd::test
