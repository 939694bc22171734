// The real executable started as a user starts it, in a home, configuration and runtime folder of
// its own, with the AI connection on any free port: its endpoint file, MCP tool calls over plain HTTP as the
// bridge posts them, its resident memory and its log. Used by the whole-program suite and the
// benchmarks that measure the program as an agent meets it; needs an X display.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <optional>
#include <string>

namespace vd::test {

// Generous: the program starts slowly on a machine busy with other suites.
inline constexpr int kProgramStartCapMs = 90000;

class VireldeckProgram {
  public:
    explicit VireldeckProgram(QString binary);
    ~VireldeckProgram();
    VireldeckProgram(const VireldeckProgram&) = delete;
    VireldeckProgram& operator=(const VireldeckProgram&) = delete;

    // Null when it can start, else why not (no display).
    static std::optional<QString> cannotStart();

    // The normal size the window comes back at (it opens centred on the screen); set before start().
    void setWindowSize(QSize size) { _windowSize = size; }
    // A variable of the program's environment, from the next start() on.
    void setEnvironment(const QString& name, const QString& value) { _environment[name] = value; }
    // A home's cache holds a preview picture of every Showcase template, as after the program's
    // first run: a fresh home would have the program render them all (some 20 CPU-s of software
    // GL) beside what a test measures. This leaves the cache as the very first run finds it.
    void renderTemplatePreviews() { _seedTemplatePreviews = false; }
    void start();
    // Ends the program as a desktop session does at log-out (SIGTERM) and waits (up to `capMs`)
    // until it has gone; true when it went in time and took its endpoint file with it. start()
    // may follow, in the same home.
    bool quit(int capMs);
    // Waits (up to `capMs`) for the endpoint file and reads its address and token.
    bool waitForEndpoint(int capMs);
    // The moment the endpoint file was seen, from QDateTime::currentMSecsSinceEpoch.
    qint64 endpointSeenAtMs() const { return _endpointSeenAt; }

    // One JSON-RPC `tools/call`; the answer's `result`, or an empty object when none came
    // within `capMs`. `seconds` receives the wall time of the call. Calls may run on several
    // threads at once, each on its own connection.
    QJsonObject callTool(const QString& name, const QJsonObject& arguments, int capMs, double* seconds = nullptr);

    // Resident memory of the program in kB (VmRSS), -1 once it has gone.
    long residentKb() const;
    // Waits (up to `capMs`) until the resident memory has stayed within 8 MB for two seconds in
    // which the program was idle, using under a twentieth of a core; false when it never did.
    bool waitUntilSettled(int capMs) const;
    // The resident memory once settled as above (or after `capMs`).
    long settledResidentKb(int capMs = 60000) const;
    // The CPU time the program has used so far, -1 once it has gone.
    long cpuMs() const;
    // The most resident memory the program had since it started or since restartPeakResident
    // (the kernel's VmHWM), -1 once it has gone.
    long peakResidentKb() const;
    void restartPeakResident();
    // Everything the program wrote to its standard error so far.
    QByteArray log() const;
    // What a client finds now, for a failure message: the address the endpoint file names (never
    // its token), or that there is none, and whether the program still runs.
    std::string endpointState() const;
    // Waits (up to `capMs`) until the log holds `line`.
    bool waitForLog(const QByteArray& line, int capMs) const;

    QString home() const { return _home.path(); }
    // XDG_CONFIG_HOME of the program, unless setEnvironment names another.
    QString configHome() const { return _config.path(); }
    // XDG_RUNTIME_DIR of the program.
    QString runtimeHome() const { return _runtime.path(); }
    // XDG_CACHE_HOME of the program.
    QString cacheHome() const { return _home.filePath(QStringLiteral(".cache")); }
    QProcess& process() { return _process; }

  private:
    // The endpoint file the program writes in its home, and what it holds (empty when unreadable).
    QString endpointPath() const;
    QJsonObject readEndpoint() const;
    // A kB field of the program's /proc status, -1 once it has gone.
    long statusKb(const QByteArray& field) const;

    QString _binary;
    QSize _windowSize{1000, 700};
    bool _seedTemplatePreviews = true;
    QMap<QString, QString> _environment;
    QTemporaryDir _home;
    QTemporaryDir _config;
    QTemporaryDir _runtime;
    QProcess _process;
    QString _url;
    QByteArray _token;
    qint64 _endpointSeenAt = 0;
    std::atomic<int> _nextId = 1;
};

}  // namespace vd::test
