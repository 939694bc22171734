// The one entry point of the application logic, called by the executable once its window
// and channels exist.
#include "vireldeck_app/app/host_binding.h"
#include "vireldeck_app/app/vireldeck_app_main.h"

extern "C" __attribute__((visibility("default"))) int vireldeck_app_main(vd::HostBinding* binding) {
    return binding ? vd::runVireldeckApp(*binding) : 1;
}
