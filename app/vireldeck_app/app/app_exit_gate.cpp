/*
 * Decides whether an exit request may go ahead. While a close flow is attached and the exit is not
 * approved, handleExitRequest starts that flow and answers cancel; otherwise it runs the
 * registered work and answers exit. The methods share one static State, and install hooks the
 * decision to the session's commit request.
 */
#include "vireldeck_app/app/app_exit_gate.h"

#include "framework/logging/log.h"

#include <QGuiApplication>
#include <QSessionManager>

#include <exception>

namespace vd {

AppExitGate::State& AppExitGate::state() {
    static State instance;
    return instance;
}

void AppExitGate::attachCloseFlow(const void* owner, Callback flow) {
    install();
    state().owner = owner;
    state().closeFlow = std::move(flow);
}

void AppExitGate::detachCloseFlow(const void* owner) {
    // Only the current owner can detach, so an old owner leaving late does not remove its
    // successor's flow.
    if (state().owner != owner) return;
    state().owner = nullptr;
    state().closeFlow = nullptr;
}

bool AppExitGate::hasCloseFlow() {
    return static_cast<bool>(state().closeFlow);
}

void AppExitGate::beforeExit(const std::string& key, Callback work) {
    install();
    for (const auto& entry : state().beforeExit)
        if (entry.first == key) return;
    state().beforeExit.emplace_back(key, std::move(work));
}

AppExitAnswer AppExitGate::handleExitRequest() {
    if (!state().exitApproved && state().closeFlow) {
        try {
            state().closeFlow();
        } catch (const std::exception& error) {
            logWarning("[quit]", std::string("handing the quit to the window failed - ") + error.what());
        }
        // The answer is cancel even when the flow threw.
        return AppExitAnswer::cancel;
    }
    // Walks a copy, so work that registers further entries cannot invalidate the loop.
    const auto work = state().beforeExit;
    for (const auto& entry : work) {
        try {
            entry.second();
        } catch (const std::exception& error) {
            logWarning("[quit]", std::string("before-exit work failed - ") + error.what());
        }
    }
    return AppExitAnswer::exit;
}

void AppExitGate::install() {
    if (state().installed) return;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // The flag stays unset without an application, so a later call tries again.
    if (!app) return;
    state().installed = true;
    // A logout asks first; refusing it keeps the session open while the window's close flow asks
    // about unsaved work.
    QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager& manager) {
        if (handleExitRequest() == AppExitAnswer::cancel && manager.allowsInteraction()) manager.cancel();
    });
}

void AppExitGate::resetForTesting() {
    // The connection outlives a reset; forgetting it would make install connect a second time.
    const bool installed = state().installed;
    state() = State{};
    state().installed = installed;
}

}  // namespace vd
