// An answer worked out off the UI thread and delivered on it: a value or a coded error.
#pragma once

#include "framework/async/serial_queue.h"
#include "framework/channels/encodable_value.h"
#include "framework/channels/method_result.h"
#include "framework/logging/log.h"

#include <functional>
#include <string>

namespace vd {

struct ChannelAnswer {
    bool isError = false;
    EncodableValue value;
    std::string code;
    std::string message;

    static ChannelAnswer success(EncodableValue value = {}) { return {false, std::move(value), {}, {}}; }
    static ChannelAnswer error(std::string code, std::string message) {
        return {true, {}, std::move(code), std::move(message)};
    }

    void deliver(const MethodResult& result) const {
        if (isError)
            result.error(code, message);
        else
            result.success(value);
    }
};

// Runs job on queue and answers result with its answer on the calling (UI) thread, in the
// order the jobs were queued. A job that throws answers failureCode with the exception text.
inline void answerFromQueue(SerialQueue& queue, QObject* context, const MethodResult& result,
                            std::function<ChannelAnswer()> job, std::string failureCode) {
    queue.submit(std::move(job), context, [result, failureCode](Outcome<ChannelAnswer> outcome) {
        try {
            outcome.take().deliver(result);
        } catch (const std::exception& error) {
            result.error(failureCode, error.what());
        } catch (...) {
            result.error(failureCode, "unknown failure");
        }
    });
}

}  // namespace vd
