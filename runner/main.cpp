// The Vireldeck executable: creates the application, its window and the host's channels,
// then hands the window's content over to the application logic.
#include "core/config/package_info.h"
#include "framework/async/worker_pool.h"
#include "framework/channels/binary_messenger.h"
#include "framework/logging/log.h"
#include "framework/prefs/settings_preference_store.h"
#include "runner/app_delegate.h"
#include "runner/lost_display.h"
#include "runner/main_host_window.h"
#include "runner/saved_window_geometry.h"
#include "runner/services/host_services.h"
#include "runner/single_instance.h"
#include "vireldeck_app/app/host_binding.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>

extern "C" int vireldeck_app_main(vd::HostBinding* binding);
extern "C" void vireldeck_app_end_now();

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vireldeck"));
    QApplication::setOrganizationName(QStringLiteral("Vireldeck"));
    QApplication::setApplicationVersion(QString::fromStdString(vd::PackageInfo::current().versionWithBuild()));
    vd::LostDisplay::install(vireldeck_app_end_now);

    const vd::OpenRequest startRequest{QDir::currentPath(), QApplication::arguments().mid(1)};

    // The host's end and the logic's end of the channels.
    vd::BinaryMessenger hostMessenger;
    vd::BinaryMessenger logicMessenger;
    vd::BinaryMessenger::link(hostMessenger, logicMessenger);
    vd::AppDelegate delegate(hostMessenger);

    vd::SingleInstance instance(vd::SingleInstance::defaultServerPath());
    switch (instance.start(startRequest,
                           [&delegate](const vd::OpenRequest& request) { delegate.handleOpenRequest(request); })) {
        case vd::SingleInstance::StartResult::Forwarded:
            return 0;
        case vd::SingleInstance::StartResult::Refused:
            vd::logWarning("[Tessaryn]", "the running instance refused this start's command line");
            return 1;
        case vd::SingleInstance::StartResult::Unanswered:
            vd::logWarning("[Tessaryn]", "an instance is running but did not answer; not starting another");
            return 1;
        case vd::SingleInstance::StartResult::Running:
        case vd::SingleInstance::StartResult::Alone:
            break;
    }

    vd::MainHostWindow window(hostMessenger);
    // The tessaryn_window_* keys are the ones the app shell's window-state service writes.
    window.load(vd::readSavedWindowGeometry(vd::SettingsPreferenceStore()), window.screenAvailableArea(), &delegate);

    delegate.applicationWillFinishLaunching(window);
    delegate.applicationDidFinishLaunching();
    const auto hostServices = vd::registerHostServices(hostMessenger);
    delegate.handleOpenRequest(startRequest);
    QApplication::setQuitOnLastWindowClosed(vd::AppDelegate::applicationShouldTerminateAfterLastWindowClosed());

    vd::HostBinding binding{&logicMessenger, window.contentHost()};
    if (vireldeck_app_main(&binding) != 0) return 1;
    window.show();
    const int status = QApplication::exec();
    // Background jobs (picture decodes, encodes) end before Qt shuts down under them. One still
    // running then (a long filter's render) would meet the static teardown (Qt's default pens and
    // fonts freed under it): the process ends without one; what the user keeps was written by now.
    if (vd::WorkerPool::waitUntilAllIdle(std::chrono::seconds(10))) return status;
    vd::logWarning("[Tessaryn]", "background jobs still ran at the end");
    std::fflush(nullptr);
    std::_Exit(status);
}
