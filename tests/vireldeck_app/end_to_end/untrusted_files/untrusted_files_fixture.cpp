/*
 * Runs a row's tool calls against the program and changes the machine around it, so that a save or
 * a render meets a full disk, a locked folder or a pipe. Each step that alters something pushes
 * its reversal onto one undo list right after it succeeds, and the destructor plays that list
 * back. A step this machine cannot perform throws instead, which unwinds through the run and still
 * reverses what was done before it. Mount work depends on a namespace decided once, during static
 * initialisation. Tracing works as a pair: one call attaches strace and waits for it, the other
 * stops it and reads its log.
 */
#include "vireldeck_app/end_to_end/untrusted_files/untrusted_files_fixture.h"

#include "e2e/road_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vd::test {
namespace {

// Taken while the suite is still one thread, before main: a process of several threads cannot
// take a namespace for all of them. Mounts made then stay in it and in the program the suite
// starts, never reaching the machine's own.
const bool kOwnMounts = [] {
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) return false;
    // A new namespace starts as a copy whose mounts may still share propagation with the original.
    // Making the whole tree private cuts that tie; without it a tmpfs mounted here could appear
    // outside.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}();

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Succeeds only on a normal exit with code 0 within 60 seconds. The output is filled on failure
// too, so callers can quote the tool's own message when they skip.
bool run(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool ran =
        process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (output) *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return ran;
}

}  // namespace

bool ownMountNamespace() {
    return kOwnMounts;
}

QString answerText(const QJsonObject& answer) {
    QString text;
    for (const QJsonValue& part : answer.value(QStringLiteral("content")).toArray())
        text += part.toObject().value(QStringLiteral("text")).toString();
    return text;
}

std::string dump(const QJsonObject& answer) {
    return QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString();
}

// An empty answer, meaning none came, is not an error here, so callers must test for emptiness
// separately.
bool isError(const QJsonObject& answer) {
    return answer.value(QStringLiteral("isError")).toBool();
}

UntrustedRun::UntrustedRun(VireldeckProgram& program, QString folder) : _program(program), _folder(std::move(folder)) {
    QDir().mkpath(_folder);
}

UntrustedRun::~UntrustedRun() {
    for (auto undo = _undo.rbegin(); undo != _undo.rend(); ++undo) (*undo)();
}

void UntrustedRun::skip(std::string why) {
    throw UntrustedRowSkipped{std::move(why)};
}

QJsonObject UntrustedRun::call(const QString& tool, const QJsonObject& arguments, int capMs) {
    return _program.callTool(tool, arguments, capMs);
}

QJsonObject UntrustedRun::saveTo(const QString& project) {
    return call(QStringLiteral("save_project"), {{QStringLiteral("path"), project}});
}

void UntrustedRun::expectSucceeded(const QJsonObject& answer, const char* what) {
    EXPECT_TRUE(!answer.isEmpty() && !isError(answer)) << what << ": " << dump(answer);
}

bool UntrustedRun::unsaved() {
    return call(QStringLiteral("get_project"))
        .value(QStringLiteral("structuredContent"))
        .toObject()
        .value(QStringLiteral("unsaved"))
        .toBool();
}

void UntrustedRun::showOnScreen(const QString& medium) {
    // Qualified because the member of the same name hides the free function.
    const std::optional<std::string> refused = vd::test::showOnScreen(_program, medium, 1000);
    EXPECT_FALSE(refused) << "the screen video was refused: " << refused.value_or("");
}

QString UntrustedRun::screenVideo(const QString& name) {
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) skip("ffmpeg is not installed");
    const QString video = path(name);
    QString output;
    if (!run(QStringLiteral("ffmpeg"),
             {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
              QStringLiteral("-i"), QStringLiteral("testsrc2=size=180x320:rate=10:duration=1"),
              QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), video},
             &output))
        skip("ffmpeg made no video: " + output.toStdString());
    return video;
}

void UntrustedRun::keep(const QString& file) {
    // Keeping the same file again replaces the earlier bytes, so a row can move its baseline after
    // a save that was meant to change the file.
    _kept[file] = readAll(file);
}

std::string UntrustedRun::changedKept() const {
    std::string changed;
    for (const auto& [file, bytes] : _kept) {
        // Existence is tested first because readAll() gives empty bytes for a missing file, which
        // would match a kept file that was empty.
        if (!QFile::exists(file))
            changed += file.toStdString() + " is gone\n";
        else if (readAll(file) != bytes)
            changed += file.toStdString() + " changed\n";
    }
    return changed;
}

void UntrustedRun::refuseNewFiles(const QString& folder) {
    if (::geteuid() != 0) {
        ::chmod(folder.toLocal8Bit().constData(), 0555);
        atEnd([folder] { ::chmod(folder.toLocal8Bit().constData(), 0755); });
        return;
    }
    QString output;
    if (!run(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}, &output))
        skip("no mode stops root and chattr +i failed: " + output.toStdString());
    atEnd([folder] { run(QStringLiteral("chattr"), {QStringLiteral("-i"), folder}); });
}

QString UntrustedRun::smallFileSystem(const QString& name, int megabytes) {
    smallFileSystemAt(path(name), megabytes);
    return path(name);
}

void UntrustedRun::smallFileSystemAt(const QString& mountPoint, int megabytes) {
    // Checked before anything is mounted: without a private namespace the tmpfs would land in the
    // machine's own mount table.
    if (!kOwnMounts) skip("the suite has no mount namespace of its own (it takes one as root)");
    QDir().mkpath(mountPoint);
    const QByteArray options = "size=" + QByteArray::number(megabytes) + "m,mode=0755";
    if (::mount("tmpfs", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, options.constData()) != 0)
        skip(std::string("a tmpfs could not be mounted: ") + std::strerror(errno));
    // A lazy unmount detaches the folder even while the program still holds files open on it,
    // where a plain one would fail as busy.
    atEnd([mountPoint] { ::umount2(mountPoint.toLocal8Bit().constData(), MNT_DETACH); });
}

void UntrustedRun::fill(const QString& folder) {
    const QByteArray filler = (folder + QStringLiteral("/filler")).toLocal8Bit();
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const std::string piece(1 << 20, 'f');
    // Writes 1 MiB pieces until one fails or comes up short, then 512 KiB, and so on down to
    // single bytes. Stopping at the first failure of a large piece could leave room for a small
    // file.
    for (std::size_t size = piece.size(); size > 0; size /= 2)
        while (::write(fd, piece.data(), size) == static_cast<ssize_t>(size)) {
        }
    ::close(fd);
}

namespace {

// True once every thread of the process has a tracer.
bool allThreadsTraced(qint64 pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& id : ids) {
        const QByteArray status = readAll(tasks.filePath(id + QStringLiteral("/status")));
        const qsizetype at = status.indexOf("TracerPid:");
        // The 10 is the length of "TracerPid:", so the slice runs from there to the line's end;
        // "TracerPid:\t0" trims to "0", which means no tracer.
        if (at < 0 || status.mid(at + 10, status.indexOf('\n', at) - at - 10).trimmed() == "0") return false;
    }
    // An empty list means the process is gone or unreadable, which must not count as traced.
    return !ids.isEmpty();
}

}  // namespace

void UntrustedRun::traceOpens() {
    if (QStandardPaths::findExecutable(QStringLiteral("strace")).isEmpty()) skip("strace is not installed");
    const qint64 pid = _program.process().processId();
    _trace = _program.home() + QStringLiteral("/opens-%1.strace").arg(pid);
    _strace = std::make_unique<QProcess>();
    _strace->setProcessChannelMode(QProcess::MergedChannels);
    _strace->start(
        QStringLiteral("strace"),
        {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-s"), QStringLiteral("4096"),
         QStringLiteral("-e"), QStringLiteral("trace=open,openat,openat2"), QStringLiteral("-e"),
         QStringLiteral("signal=none"), QStringLiteral("-o"), _trace, QStringLiteral("-p"), QString::number(pid)});
    // Waits for every thread, since an open made by one not yet attached would go unrecorded. An
    // strace that exits early ends the wait at once.
    const bool attached =
        QTest::qWaitFor([&] { return allThreadsTraced(pid) || _strace->state() == QProcess::NotRunning; }, 30000);
    if (!attached || _strace->state() == QProcess::NotRunning)
        skip("strace could not attach: " + _strace->readAll().toStdString());
    // Stops strace even when the row never asks for the paths; if it did, this second call finds
    // no process and returns at once.
    atEnd([this] { openedFiles(); });
}

QStringList UntrustedRun::openedFiles() {
    if (!_strace) return {};
    _strace->terminate();
    // The log is read only after strace has ended, so that its last lines are written out.
    _strace->waitForFinished(30000);
    _strace.reset();
    QStringList paths;
    for (const QByteArray& line : readAll(_trace).split('\n')) {
        // Takes the first quoted string of each line: openat(AT_FDCWD, "/tmp/a", O_RDONLY) = 3
        // yields /tmp/a. The result is not looked at, so failed opens are listed as well.
        const qsizetype open = line.indexOf('"');
        const qsizetype close = open < 0 ? -1 : line.indexOf('"', open + 1);
        if (close > open) paths.append(QString::fromUtf8(line.mid(open + 1, close - open - 1)));
    }
    return paths;
}

}  // namespace vd::test
