// Facts about the host machine.
#pragma once

namespace vd {

class HostPlatform {
  public:
    // Logical processors as the operating system reports them; at least 1.
    static int numberOfProcessors();
};

}  // namespace vd
