// Which inspector cards have their Advanced section open, kept between runs as the list of their
// names in the order they were opened.
#pragma once

#include "framework/providers/notifier.h"
#include "framework/providers/notifier_provider.h"
#include "ui/showcase/inspector/showcase_inspector_card.h"

#include <vector>

namespace vd {

// An ordered set: each card at most once, in the order it was opened.
using ShowcaseAdvancedOpenSet = std::vector<ShowcaseInspectorCard>;

class ShowcaseAdvancedOpen : public Notifier<ShowcaseAdvancedOpenSet> {
  public:
    static constexpr const char* kPreferenceKey = "tessaryn_showcase_advanced_open";

    // The stored list; names that are no card are dropped. The store answers at once, so a set
    // can never be overtaken by a later load.
    ShowcaseAdvancedOpenSet build(Ref& ref) override;
    // Opens (adds at the end) or closes one card and stores the whole list; nothing when the
    // card already is in that state.
    void set(ShowcaseInspectorCard card, bool open);
    bool isOpen(ShowcaseInspectorCard card) const;
};

extern const NotifierProvider<ShowcaseAdvancedOpen> showcaseAdvancedOpenProvider;

}  // namespace vd
