// The SecureStore over the desktop keychain (QtKeychain; the Secret Service on Linux), under
// one service name. When no keyring runs, values are kept in memory for the rest of the run
// and never written anywhere else: QtKeychain's plain-file fallback stays off.
#pragma once

#include "framework/lifetime/alive_token.h"
#include "framework/secure/memory_secure_store.h"

#include <QString>

namespace QKeychain {
class Job;
}

namespace vd {

class KeychainSecureStore : public SecureStore {
  public:
    explicit KeychainSecureStore(QString service);

    Task<std::optional<std::string>> read(std::string key) override;
    Task<void> write(std::string key, std::string value) override;
    Task<void> remove(std::string key) override;

    // True once the keyring was found missing; from then on values live in memory only.
    bool isMemoryOnly() const { return _memoryOnly; }

  private:
    struct JobResult;

    // Runs job to its end; switches to memory when it found no keyring.
    Task<JobResult> run(QKeychain::Job* job);
    // Looks for a keyring service once, before the first operation.
    bool keyringMissing();
    void useMemory(const std::string& reason);

    QString _service;
    bool _probed = false;
    bool _memoryOnly = false;
    MemorySecureStore _memory;
    AliveFlag _alive;
};

}  // namespace vd
