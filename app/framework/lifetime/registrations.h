// The parts that several owners add to one process-wide seam, in the order they were added.
// Each owner keeps the subscription it got: closing it removes exactly that owner's part, and is
// safe after the list itself is gone. Used on one thread.
#pragma once

#include "framework/lifetime/subscription.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace vd {

template <typename T>
class Registrations {
  public:
    [[nodiscard]] Subscription add(T part) {
        const std::uint64_t id = _state->nextId++;
        _state->entries.emplace_back(id, std::move(part));
        return Subscription([weak = std::weak_ptr<State>(_state), id] {
            if (const std::shared_ptr<State> state = weak.lock())
                std::erase_if(state->entries, [id](const auto& entry) { return entry.first == id; });
        });
    }

    // The parts, oldest first.
    std::vector<T> parts() const {
        std::vector<T> out;
        out.reserve(_state->entries.size());
        for (const auto& entry : _state->entries) out.push_back(entry.second);
        return out;
    }

    // True when a part already added satisfies `test`.
    template <typename Test>
    bool any(Test test) const {
        return std::any_of(_state->entries.begin(), _state->entries.end(),
                           [&test](const auto& entry) { return test(entry.second); });
    }

  private:
    struct State {
        std::uint64_t nextId = 0;
        std::vector<std::pair<std::uint64_t, T>> entries;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

}  // namespace vd
