// The entry points of the application logic: called by the executable once its window and
// channels exist, and when it must end without its event loop.
#include "vireldeck_app/app/host_binding.h"
#include "vireldeck_app/app/vireldeck_app_main.h"

extern "C" __attribute__((visibility("default"))) int vireldeck_app_main(vd::HostBinding* binding) {
    return binding ? vd::runVireldeckApp(*binding) : 1;
}

extern "C" __attribute__((visibility("default"))) void vireldeck_app_end_now() {
    vd::endVireldeckAppNow();
}
