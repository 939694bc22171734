// Runs a fuzzed filter run to its end on the event loop: refusals, cancellations and values the
// bindings read as another kind are fine; a result of another size than the input's is not.
#pragma once

#include "framework/async/task.h"
#include "services/filters/model/filter_run_context.h"

#include <QEventLoop>
#include <QImage>

#include <cstdlib>
#include <exception>

namespace vd::fuzz {

inline void runFilterToEnd(Task<QImage> task, QSize size) {
    bool done = false;
    Task<void> waiter = [](Task<QImage>& awaited, bool& finished, QSize expected) -> Task<void> {
        try {
            const QImage out = co_await awaited;
            if (out.size() != expected) std::abort();
        } catch (const FilterRefusal&) {
        } catch (const FilterCancelledSignal&) {
        } catch (const std::exception&) {
            // A value the bindings read as another kind; the codec keeps these away in practice.
        }
        finished = true;
    }(task, done, size);
    QEventLoop loop;
    while (!done) loop.processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace vd::fuzz
