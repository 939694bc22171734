/*
 * Forwards the non-template calls of Ref to the provider element it was made for.
 */
#include "framework/providers/ref.h"

#include "framework/providers/provider_element.h"

namespace vd {

void Ref::onDispose(std::function<void()> callback) {
    _element.addDisposer(std::move(callback));
}

ProviderContainer& Ref::container() {
    return _element.container();
}

}  // namespace vd
