// The generator edit session; none in this build, where nothing starts one.
#pragma once

#include "framework/providers/providers.h"

#include <optional>
#include <string>

namespace vd {

struct GeneratorEditSession {
    std::string layerId;
    bool operator==(const GeneratorEditSession& other) const = default;
};

class GeneratorEditSessionNotifier : public Notifier<std::optional<GeneratorEditSession>> {
  public:
    std::optional<GeneratorEditSession> build(Ref&) override { return std::nullopt; }
};

extern const NotifierProvider<GeneratorEditSessionNotifier> generatorEditSessionProvider;

}  // namespace vd
