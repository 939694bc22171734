/*
 * Reports the machine's logical processor count by asking Qt's thread class.
 */
#include "core/platform/host_platform.h"

#include <QThread>

namespace vd {

int HostPlatform::numberOfProcessors() {
    return QThread::idealThreadCount();
}

}  // namespace vd
