#include "vireldeck_app/end_to_end/look_sweep/program_in_process_fixture.h"

#include "framework/channels/binary_messenger.h"
#include "framework/prefs/settings_preference_store.h"
#include "runner/app_delegate.h"
#include "runner/main_host_window.h"
#include "runner/saved_window_geometry.h"
#include "runner/services/host_services.h"
#include "support/template_preview_seed.h"
#include "vireldeck_app/app/host_binding.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>

extern "C" int vireldeck_app_main(vd::HostBinding* binding);

namespace vd::test {

struct ProgramInProcess::Host {
    BinaryMessenger hostMessenger;
    BinaryMessenger logicMessenger;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<MainHostWindow> window;
    std::unique_ptr<HostServices> services;
    HostBinding binding;
};

namespace {

bool windowManagerRuns() {
    QProcess query;
    query.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    query.waitForFinished(10000);
    return query.readAllStandardOutput().contains("window id");
}

}  // namespace

bool waitUntil(const std::function<bool()>& done, int capMs) {
    return QTest::qWaitFor(done, capMs);
}

ProgramInProcess::ProgramInProcess() = default;

ProgramInProcess::~ProgramInProcess() {
    if (_windowManager.state() != QProcess::NotRunning) {
        _windowManager.terminate();
        _windowManager.waitForFinished(5000);
    }
}

std::optional<QString> ProgramInProcess::cannotStart() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return QStringLiteral("needs an X display");
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        return QStringLiteral("needs a window manager (openbox)");
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty()) return QStringLiteral("needs xprop");
    return std::nullopt;
}

void ProgramInProcess::start() {
    // Nothing has read a standard folder or a setting yet: from here on they are the test's own.
    const QString home = _home.path();
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toLocal8Bit());
    QDir().mkpath(home + "/run");
    QFile::setPermissions(home + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (home + "/run").toLocal8Bit());
    qputenv("VIRELDECK_MCP_PORT", "0");
    seedTemplatePreviews(home + "/.cache");

    _windowManager.setProgram(QStringLiteral("openbox"));
    _windowManager.setArguments({QStringLiteral("--sm-disable")});
    _windowManager.setStandardOutputFile(QProcess::nullDevice());
    _windowManager.setStandardErrorFile(home + "/openbox.log");
    _windowManager.start();
    if (!waitUntil(windowManagerRuns, 30000)) qWarning("the window manager did not start");

    QApplication::setApplicationName(QStringLiteral("Vireldeck"));
    QApplication::setOrganizationName(QStringLiteral("Vireldeck"));
    _host = std::make_unique<Host>();
    BinaryMessenger::link(_host->hostMessenger, _host->logicMessenger);
    _host->delegate = std::make_unique<AppDelegate>(_host->hostMessenger);
    _host->window = std::make_unique<MainHostWindow>(_host->hostMessenger);
    _host->window->load(readSavedWindowGeometry(SettingsPreferenceStore()), _host->window->screenAvailableArea(),
                        _host->delegate.get());
    _host->delegate->applicationWillFinishLaunching(*_host->window);
    _host->delegate->applicationDidFinishLaunching();
    _host->services = registerHostServices(_host->hostMessenger);
    _host->binding = HostBinding{&_host->logicMessenger, _host->window->contentHost()};
    if (vireldeck_app_main(&_host->binding) != 0) qFatal("the application did not start");
    _host->window->show();
}

QWidget* ProgramInProcess::window() const {
    return _host ? _host->window.get() : nullptr;
}

QWidget* ProgramInProcess::find(const QString& objectName) const {
    if (!window()) return nullptr;
    for (QWidget* widget : window()->findChildren<QWidget*>(objectName))
        if (widget->isVisible()) return widget;
    return nullptr;
}

}  // namespace vd::test
