// The host's native services, each serving its method channel for the life of the process.
#pragma once

#include <memory>

namespace vd {

class BinaryMessenger;

class HostServices {
  public:
    // Registers every service channel on the host's end, in the host's fixed order (the
    // window's and the delegate's own channels are registered by them), and sweeps the partial
    // exports a killed run left (partial_export_folders.h).
    explicit HostServices(BinaryMessenger& messenger);
    ~HostServices();
    HostServices(const HostServices&) = delete;
    HostServices& operator=(const HostServices&) = delete;

  private:
    struct Services;
    std::unique_ptr<Services> _services;
};

// Keep the answer alive while the messenger is in use.
std::unique_ptr<HostServices> registerHostServices(BinaryMessenger& messenger);

}  // namespace vd
