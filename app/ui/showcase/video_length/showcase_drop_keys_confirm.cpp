#include "ui/showcase/video_length/showcase_drop_keys_confirm.h"

#include "core/l10n/localized.h"
#include "ui/widgets/tessaryn_dialog.h"

namespace vd {
namespace {

ShowcaseDropKeysAsker& replacedAsker() {
    static ShowcaseDropKeysAsker asker;
    return asker;
}

}  // namespace

void confirmShowcaseDropKeys(QWidget* context, ProviderContainer& providers, int count, ShowcaseDropKeysAnswer answer) {
    if (const ShowcaseDropKeysAsker& asker = replacedAsker()) {
        asker(context, providers, count, std::move(answer));
        return;
    }
    showTessarynConfirm(context, providers, localized("Shorten the video?"),
                        localized(count == 1 ? "%@ keyframe past the new end will be removed."
                                             : "%@ keyframes past the new end will be removed.",
                                  {QString::number(count)}),
                        localized("Shorten"), std::move(answer));
}

void setShowcaseDropKeysAsker(ShowcaseDropKeysAsker asker) {
    replacedAsker() = std::move(asker);
}

}  // namespace vd
