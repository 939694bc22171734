/*
 * Takes the files and links given to the application and passes them to the application logic over
 * two method channels. Both follow one pattern: until the logic makes its first getInitialLink or
 * getInitialFiles call, arrivals are buffered. That call hands over the buffer and marks its own
 * channel ready, and later arrivals are sent live as onLink or onOpenFile. The two ready flags are
 * independent, so links can already be live while files still wait.
 */
#include "runner/app_delegate.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_table.h"
#include "framework/logging/log.h"
#include "runner/menu_renaming.h"
#include "runner/open_argument.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>

namespace vd {

namespace {

constexpr auto kTag = "[Tessaryn]";

}  // namespace

AppDelegate::AppDelegate(BinaryMessenger& messenger, QObject* parent) : QObject(parent), _messenger(messenger) {}

void AppDelegate::applicationWillFinishLaunching(QMainWindow& window) {
    // A menu widget that is absent or not a QMenuBar makes the cast yield null, which is passed
    // on.
    renameMenusForThisApp(qobject_cast<QMenuBar*>(window.menuWidget()), QCoreApplication::applicationName());
}

void AppDelegate::applicationDidFinishLaunching() {
    registerRunnerChannels();
}

void AppDelegate::registerRunnerChannels() {
    // A second pass would emplace the channels again, destroying the ones in use along with their
    // handlers.
    if (_runnerChannelsRegistered) return;
    _runnerChannelsRegistered = true;
    // Only deeplink and fileopen are served here so far. The host's channels keep one fixed
    // order (ai-bg-removal, text-recognition, image-encoder, code_decoder, video-encoder,
    // video-decoder, raw-decoder, bookmarks, system, applesignin, deeplink, fileopen, fonts,
    // keyboard with the injected-key monitor, the panel edit-key monitor, cursor); each further
    // service is registered at its place in that order, around these two.
    registerDeepLinkChannel();
    registerFileOpenChannel();
}

void AppDelegate::registerDeepLinkChannel() {
    _deepLinkChannel.emplace(_messenger, channels::kDeepLink);
    // The handler holds a QPointer, which turns null once the delegate is destroyed; a late call
    // then gets an empty answer.
    QPointer<AppDelegate> self(this);
    _deepLinkChannel->setMethodCallHandler(methodTable({
        {"getInitialLink",
         [self](const EncodableValue&, const MethodResult& result) {
             result.success(self ? self->takeInitialLink() : EncodableValue());
         }},
    }));
}

void AppDelegate::registerFileOpenChannel() {
    _fileOpenChannel.emplace(_messenger, channels::kFileOpen);
    QPointer<AppDelegate> self(this);
    _fileOpenChannel->setMethodCallHandler(methodTable({
        {"getInitialFiles",
         [self](const EncodableValue&, const MethodResult& result) {
             // Without a delegate the answer is still a list, as it is when no files wait.
             result.success(self ? self->takeInitialFiles() : EncodableValue(EncodableList{}));
         }},
    }));
}

// Hands the link out once: a repeated call answers with an empty value unless another link was
// buffered.
EncodableValue AppDelegate::takeInitialLink() {
    _deepLinkReady = true;
    const EncodableValue answer = _pendingDeepLink ? EncodableValue(_pendingDeepLink->toStdString()) : EncodableValue();
    _pendingDeepLink.reset();
    return answer;
}

EncodableValue AppDelegate::takeInitialFiles() {
    _fileOpenReady = true;
    EncodableList paths;
    for (const QString& path : std::as_const(_pendingOpenFiles)) paths.emplace_back(path.toStdString());
    _pendingOpenFiles.clear();
    return paths;
}

void AppDelegate::openUrls(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        // File URLs become plain paths; others keep their percent escapes, so a %20 in a link
        // stays %20.
        if (url.isLocalFile())
            openFile(url.toLocalFile());
        else
            deliverDeepLink(url.toString(QUrl::FullyEncoded));
    }
}

void AppDelegate::openFile(const QString& path) {
    if (_fileOpenReady && _fileOpenChannel) {
        _fileOpenChannel->invokeMethod("onOpenFile", path.toStdString());
        return;
    }
    // With 256 paths waiting, the next one pushes out the first, so the list stays at 256 in
    // arrival order.
    if (_pendingOpenFiles.size() >= kMaxPendingOpenFiles) {
        logWarning(kTag, "too many files waiting to be opened, dropped the oldest: " + _pendingOpenFiles.front());
        _pendingOpenFiles.removeFirst();
    }
    _pendingOpenFiles.append(path);
}

void AppDelegate::handleGetUrlEvent(const std::optional<QString>& link) {
    if (!link) {
        logDebug(kTag, "GetURL event with no URL string");
        return;
    }
    logDebug(kTag, "GetURL event received: " + *link);
    deliverDeepLink(*link);
}

void AppDelegate::deliverDeepLink(const QString& link) {
    if (_deepLinkReady && _deepLinkChannel) {
        logDebug(kTag, "delivering deep link live: " + link);
        _deepLinkChannel->invokeMethod("onLink", link.toStdString());
        return;
    }
    logDebug(kTag, "app logic not ready, buffering deep link: " + link);
    // One slot only: if A and then B arrive before the logic asks, it gets B.
    _pendingDeepLink = link;
}

void AppDelegate::handleOpenRequest(const OpenRequest& request) {
    for (const QString& argument : request.arguments) {
        if (argument.isEmpty()) continue;
        const OpenArgument open = classifyOpenArgument(argument, request.workingDirectory);
        // The path is wrapped as a file URL so that openUrls routes it to openFile; any other kind
        // is treated as a link.
        if (open.kind == OpenArgument::Kind::File)
            openUrls({QUrl::fromLocalFile(open.value)});
        else
            handleGetUrlEvent(open.value);
    }
}

}  // namespace vd
