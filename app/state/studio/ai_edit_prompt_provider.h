// What the AI edit prompt is aimed at; none when it is closed.
#pragma once

#include "framework/providers/providers.h"

#include <optional>
#include <string>

namespace vd {

struct AiEditPromptTarget {
    std::string layerId;
    bool operator==(const AiEditPromptTarget& other) const = default;
};

class AiEditPromptNotifier : public Notifier<std::optional<AiEditPromptTarget>> {
  public:
    std::optional<AiEditPromptTarget> build(Ref&) override { return std::nullopt; }
    void clear() { setState(std::nullopt); }
};

extern const NotifierProvider<AiEditPromptNotifier> aiEditPromptProvider;

}  // namespace vd
