// The holder of the editing preferences; the store answers at once, so the stored values are
// its first state.
#pragma once

#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"
#include "state/preferences/editing_prefs.h"

namespace vd {

class EditingPrefsNotifier : public Notifier<EditingPrefs> {
  public:
    EditingPrefs build(Ref& ref) override;
};

extern const NotifierProvider<EditingPrefsNotifier> editingPrefsProvider;

}  // namespace vd
