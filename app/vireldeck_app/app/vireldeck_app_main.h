// Starts the application logic inside the host's window.
#pragma once

#include "vireldeck_app/app/host_binding.h"

namespace vd {

// Builds the root screen into the binding's content host; returns 0 on success.
int runVireldeckApp(const HostBinding& binding);

}  // namespace vd
