// The part of a provider element's state that does not depend on the value's type: the
// listeners, the changes waiting to be told and their delivery. Values travel as untyped shared
// pointers here so that this code is compiled once, not once per state type in every file that
// defines a provider.
#pragma once

#include "framework/providers/provider_element.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vd {

class StateElementBase : public ProviderElement {
  public:
    using ProviderElement::ProviderElement;
    // Out of line, so that each element type's destructor does not destroy the listeners inline.
    ~StateElementBase() override;

    bool hasListeners() const override;

  protected:
    using UntypedListener = std::function<void(const void* previous, const void* next)>;

    ProviderSubscription addUntypedListener(UntypedListener onChange, std::function<void()> onDisposed);
    // The value changed from previous to next: dependents are marked and the listeners told on
    // the next delivery.
    void announce(std::shared_ptr<const void> previous, std::shared_ptr<const void> next);

  private:
    struct Record {
        UntypedListener onChange;
        std::function<void()> onDisposed;
        bool active = true;
    };

    void deliver() override;
    void disposeListeners() override;
    static void tell(Record& record, const void* previous, const void* next);

    std::vector<std::pair<std::shared_ptr<const void>, std::shared_ptr<const void>>> _pending;
    std::vector<std::shared_ptr<Record>> _listeners;
};

}  // namespace vd
