// The executable's application delegate: registers the host's channels once, and buffers
// open-file events and links until the application logic asks for them.
#pragma once

#include "framework/channels/method_channel.h"
#include "runner/open_request.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <optional>

class QMainWindow;

namespace vd {

class AppDelegate : public QObject {
  public:
    // Files kept while the logic is not ready; beyond this the oldest are dropped, so further
    // starts cannot grow the list without bound.
    static constexpr int kMaxPendingOpenFiles = 256;

    explicit AppDelegate(BinaryMessenger& messenger, QObject* parent = nullptr);

    // Gives the window's menus the application's name.
    void applicationWillFinishLaunching(QMainWindow& window);
    void applicationDidFinishLaunching();
    static bool applicationShouldTerminateAfterLastWindowClosed() { return true; }

    // Runs once per delegate; the window and the launch both call it.
    void registerRunnerChannels();

    // Files given to the application, in order; other URLs go the deep-link way.
    void openUrls(const QList<QUrl>& urls);
    // A link sent to the application; absent when the event carried no text.
    void handleGetUrlEvent(const std::optional<QString>& link);
    // A command line (this start's or a further start's): files are open events, links
    // are get-URL events.
    void handleOpenRequest(const OpenRequest& request);

  private:
    void registerDeepLinkChannel();
    void registerFileOpenChannel();
    void deliverDeepLink(const QString& link);
    void openFile(const QString& path);
    EncodableValue takeInitialLink();
    EncodableValue takeInitialFiles();

    BinaryMessenger& _messenger;
    std::optional<MethodChannel> _deepLinkChannel;
    std::optional<QString> _pendingDeepLink;
    bool _deepLinkReady = false;
    std::optional<MethodChannel> _fileOpenChannel;
    QStringList _pendingOpenFiles;
    bool _fileOpenReady = false;
    bool _runnerChannelsRegistered = false;
};

}  // namespace vd
