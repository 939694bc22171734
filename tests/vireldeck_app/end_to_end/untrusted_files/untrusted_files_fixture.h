// What a row of the untrusted-files suite works with: the real program (shared by the rows unless a
// row needs one of its own), a folder of the row's own, the files whose bytes must come through
// the row unchanged, and the means to make a folder that takes no new file, a small file system
// to fill, a screen video, and to undo it all when the row ends.
#pragma once

#include "support/vireldeck_program.h"

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vd::test {

// Generous, as every cap here: the machine runs other suites beside this one.
inline constexpr int kCallCapMs = 120000;

// Thrown by a row that cannot make its fixture on this machine; the row is skipped, saying why.
struct UntrustedRowSkipped {
    std::string why;
};

class UntrustedRun {
  public:
    UntrustedRun(VireldeckProgram& program, QString folder);
    // Undoes what the row did to the machine (folders made immutable, mounts), last first.
    ~UntrustedRun();
    UntrustedRun(const UntrustedRun&) = delete;
    UntrustedRun& operator=(const UntrustedRun&) = delete;

    VireldeckProgram& program() { return _program; }
    // The row's own folder, made for it.
    const QString& folder() const { return _folder; }
    QString path(const QString& name) const { return _folder + QLatin1Char('/') + name; }
    [[noreturn]] static void skip(std::string why);

    // One tool call; its answer, empty when none came within capMs.
    QJsonObject call(const QString& tool, const QJsonObject& arguments = {}, int capMs = kCallCapMs);
    QJsonObject saveTo(const QString& project);
    // Fails the row (and goes on) when answer is an error or none.
    void expectSucceeded(const QJsonObject& answer, const char* what);
    // Whether the open project has unsaved changes, as get_project says.
    bool unsaved();
    // Puts the file on the device screen as its video.
    void showOnScreen(const QString& medium);
    // A small video ffmpeg made, in the row's folder; skips the row without ffmpeg.
    QString screenVideo(const QString& name);

    // The file's bytes must be the same when the row ends as now.
    void keep(const QString& file);
    // A line for each kept file whose bytes changed or that went; empty when none did.
    std::string changedKept() const;

    // Until the row ends, folder takes no new file while the files in it stay writable: immutable
    // (chattr +i) for root, whom no mode stops, else of mode 0555. Skips when neither is possible.
    void refuseNewFiles(const QString& folder);
    // A tmpfs of `megabytes` on a new folder of the row, gone when the row ends; skips where the
    // suite could not take a mount namespace of its own.
    QString smallFileSystem(const QString& name, int megabytes);
    // The same mounted on mountPoint, made when missing.
    void smallFileSystemAt(const QString& mountPoint, int megabytes);
    // Fills the file system holding folder up to its last byte with a file in it.
    static void fill(const QString& folder);
    // Records every file the program tries to open from now until openedFiles(), strace attached to
    // all its threads; skips the row without strace or the right to trace.
    void traceOpens();
    // The paths the program tried to open since traceOpens(), in order; ends the tracing.
    QStringList openedFiles();

    // Runs when the row ends, last first.
    void atEnd(std::function<void()> undo) { _undo.push_back(std::move(undo)); }

  private:
    VireldeckProgram& _program;
    QString _folder;
    std::map<QString, QByteArray> _kept;
    std::vector<std::function<void()>> _undo;
    std::unique_ptr<QProcess> _strace;
    QString _trace;
};

// The text an agent reads in a tool's answer, and the whole answer for a failure message.
QString answerText(const QJsonObject& answer);
std::string dump(const QJsonObject& answer);
bool isError(const QJsonObject& answer);

// True when this suite has a mount namespace of its own (taken before its first thread started),
// which the program it starts shares, so mounts made here are seen by both and by nobody else.
bool ownMountNamespace();

}  // namespace vd::test
