// The design assistant's conversation of every open document.
#pragma once

#include "services/studio/design_conversation.h"
#include "state/studio/document_map_notifier.h"

namespace vd {

class DesignChatNotifier : public DocumentMapNotifier<DesignConversation> {
  public:
    const DesignConversation& of(const std::string& id) const { return entryOr(id, DesignConversation::empty()); }
};

extern const NotifierProvider<DesignChatNotifier> designChatProvider;

}  // namespace vd
