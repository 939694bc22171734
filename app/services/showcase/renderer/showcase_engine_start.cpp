#include "services/showcase/renderer/showcase_engine_start.h"

#include "framework/async/thread_hop.h"

#include <filament/Engine.h>

#include <coroutine>
#include <functional>
#include <memory>

namespace vd {
namespace {

// Awaits Engine::createAsync: its callback comes on a thread of Filament's, which only hands the
// token back; the engine itself is taken on the thread that asked, as Filament requires.
class EngineStart {
  public:
    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> awaiting) {
        auto call = std::make_unique<Call>(Call{postBackToCurrentThread(), awaiting, &_token});
        filament::Engine::createAsync(
            [](void* user, void* token) {
                const std::unique_ptr<Call> started(static_cast<Call*>(user));
                started->postBack([awaiting = started->awaiting, slot = started->token, token] {
                    *slot = token;
                    awaiting.resume();
                });
            },
            call.release(), filament::Engine::Backend::OPENGL);
    }

    filament::Engine* await_resume() const { return filament::Engine::getEngine(_token); }

  private:
    struct Call {
        std::function<void(std::function<void()>)> postBack;
        std::coroutine_handle<> awaiting;
        void** token;
    };
    void* _token = nullptr;
};

}  // namespace

Task<filament::Engine*> showcaseStartEngine() {
    EngineStart starting;
    co_return co_await starting;
}

}  // namespace vd
