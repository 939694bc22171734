#include "runner/services/injected_key_filter.h"

#include "framework/channels/channel_names.h"
#include "framework/channels/method_arguments.h"
#include "framework/channels/method_table.h"
#include "framework/logging/log.h"

#include <QPointer>

#include <unistd.h>

namespace vd {

InjectedKeyFilter::InjectedKeyFilter() : _ownPid(static_cast<int64_t>(getpid())) {}

InjectedKeyFilter& InjectedKeyFilter::shared() {
    static InjectedKeyFilter filter;
    return filter;
}

void InjectedKeyFilter::start(BinaryMessenger& messenger) {
    QPointer<InjectedKeyFilter> self(this);
    MethodChannel(messenger, channels::kKeyboard)
        .setMethodCallHandler(methodTable({
            {"setTextInputFocused",
             [self](const EncodableValue& arguments, const MethodResult& result) {
                 if (self) self->setTextInputFocused(asBool(arguments).value_or(true));
                 result.success();
             }},
        }));
}

bool InjectedKeyFilter::shouldDrop(const KeyEventOrigin& origin, bool screenReaderRunning) const {
    const bool destructive = origin.keyCode == 51 || origin.keyCode == 117;
    if (!destructive || !origin.hasSystemEvent || origin.sourcePid == 0 || origin.sourcePid == _ownPid ||
        _textInputFocused || screenReaderRunning)
        return false;
    logDebug("keyboard", "dropped injected key: code=" + std::to_string(origin.keyCode) +
                             " srcPid=" + std::to_string(origin.sourcePid));
    return true;
}

void registerNativePanelEditKeys() {}

}  // namespace vd
