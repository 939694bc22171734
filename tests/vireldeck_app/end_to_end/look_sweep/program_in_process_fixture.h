// The whole program started inside the test's process as its executable starts it (the host
// window, the host's channels and services, the application logic), in a home of its own, on an
// X display managed by a window manager. Its widgets are reached through the toolkit's object
// tree, as a person reaches them on screen: by what they show and what they are called.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <optional>

namespace vd::test {

class ProgramInProcess {
  public:
    ProgramInProcess();
    ~ProgramInProcess();

    // Null when it can start here, else why not (no display, no window manager).
    static std::optional<QString> cannotStart();

    // The program's home: files put there before start() are the ones it finds.
    QString home() const { return _home.path(); }
    // Starts the window manager and the program; the window shows at its default size.
    void start();
    QWidget* window() const;
    // The first visible widget of the window called `objectName`.
    QWidget* find(const QString& objectName) const;

  private:
    struct Host;
    QTemporaryDir _home;
    QProcess _windowManager;
    std::unique_ptr<Host> _host;
};

// Waits up to capMs while the event loop runs, until done() holds.
bool waitUntil(const std::function<bool()>& done, int capMs);

}  // namespace vd::test
