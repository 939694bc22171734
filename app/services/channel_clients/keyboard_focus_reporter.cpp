/*
 * Follows Qt's focus object and sends the channel a message when the text-input state differs from
 * the last one sent. Process-wide state links the three static methods: start() fills it, sync()
 * compares against it, and reset() clears it so that start() can run again.
 */
#include "services/channel_clients/keyboard_focus_reporter.h"

#include "core/utils/text_input_focus.h"
#include "framework/channels/channel_names.h"
#include "framework/channels/method_channel.h"
#include "framework/logging/log.h"

#include <QGuiApplication>

namespace vd {

namespace {

struct ReporterState {
    BinaryMessenger* messenger = nullptr;
    bool started = false;
    // Empty until the first report, so the first sync() sends its value even when that is false.
    std::optional<bool> last;
    QMetaObject::Connection connection;
};

ReporterState& reporter() {
    static ReporterState state;
    return state;
}

}  // namespace

void KeyboardFocusReporter::start(BinaryMessenger& messenger) {
    if (reporter().started) return;
    reporter().started = true;
    reporter().messenger = &messenger;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        reporter().connection = QObject::connect(app, &QGuiApplication::focusObjectChanged, [] { sync(); });
    sync();
}

void KeyboardFocusReporter::sync() {
    if (!reporter().messenger) return;
    const bool focused = isTextInputFocused();
    if (reporter().last == focused) return;
    // Recorded before the answer arrives, so a failed message is logged but not repeated until the
    // focus state changes.
    reporter().last = focused;
    MethodChannel(*reporter().messenger, channels::kKeyboard)
        .invokeMethod("setTextInputFocused", EncodableValue(focused), [](const MethodResponse& response) {
            if (response.kind == MethodResponse::Kind::Error)
                logDebug("[KeyboardFocusReporter]", "setTextInputFocused failed: " + response.errorCode + " " +
                                                        response.errorMessage.value_or(""));
        });
}

void KeyboardFocusReporter::reset() {
    // Must come before the state is replaced: the handle would be lost, and the next start() would
    // add a second connection beside the old one.
    QObject::disconnect(reporter().connection);
    reporter() = ReporterState{};
}

}  // namespace vd
