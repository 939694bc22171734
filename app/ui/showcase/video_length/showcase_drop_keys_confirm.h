// The question asked before shortening the video removes keys past its new end.
#pragma once

#include <QWidget>

#include <functional>

namespace vd {

class ProviderContainer;

// Answers true only when the user agrees to remove `count` keys.
using ShowcaseDropKeysAnswer = std::function<void(bool)>;
using ShowcaseDropKeysAsker =
    std::function<void(QWidget* context, ProviderContainer& providers, int count, ShowcaseDropKeysAnswer answer)>;

// Shows "Shorten the video?" over context's window; `answer` gets true only for "Shorten", false
// for Cancel and for any other way the dialog closes.
void confirmShowcaseDropKeys(QWidget* context, ProviderContainer& providers, int count, ShowcaseDropKeysAnswer answer);

// Replaces the dialog (tests answer it themselves); an empty asker puts the dialog back.
void setShowcaseDropKeysAsker(ShowcaseDropKeysAsker asker);

}  // namespace vd
